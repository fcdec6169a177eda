/*
 * A function-local static, so every caller shares one name, which starts empty.
 */
#include "output/ui/printer_choice.h"

QString& chosenPrinterName() {
  static QString name;
  return name;
}
