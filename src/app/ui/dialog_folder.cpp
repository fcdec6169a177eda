#include "app/ui/dialog_folder.h"

#include <QFileInfo>

void DialogFolder::remember(const QString& file) { folder_ = QFileInfo(file).absolutePath(); }
