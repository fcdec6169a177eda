#pragma once
// Where a command's file dialog opens: the folder of the last file the
// command took, the work folder of the options until then.

#include <QString>
#include <string>

class DialogFolder {
 public:
  QString startIn(const std::string& workFolder) const {
    return folder_.isEmpty() ? QString::fromStdString(workFolder) : folder_;
  }
  // The command took `file`: its folder is where the dialog opens next time.
  void remember(const QString& file);

 private:
  QString folder_;
};
