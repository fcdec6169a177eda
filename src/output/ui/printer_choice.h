#pragma once
// The printer the reports go to, chosen with "Print Setup" on the diagrams
// page or the settings page; empty: the system's default printer. It holds
// for the program run and is not stored.

#include <QString>

QString& chosenPrinterName();
