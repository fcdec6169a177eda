#pragma once
// The settings page: a list of entries on the left and, under a heading, the
// panel of the chosen entry on the right. The controls show the options
// record; "Ok" hands the edited copy to the core (applySettings), which keeps
// the values within their limits, re-applies the sheets' kerf widths and
// confirms in the status panel.

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/bitext.h"
#include "project/app_options.h"
#include "project/questions.h"
#include "project/table_commands.h"

class GridView;
class QButtonGroup;
class QCheckBox;
class QFont;
class QGroupBox;
class QPrinter;
class QBoxLayout;
class QLabel;
class QMenu;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class TableModel;

namespace tesselo {
struct AppSession;
}

class SettingsPage : public QWidget {
  Q_OBJECT

 public:
  // The entries of the list, by the number the options and the help know them by.
  enum Entry { MainEntry = 0, LookEntry = 1, MaterialEntry = 2, CustomerEntry = 3, ResultsEntry = 4, PrintEntry = 5,
               NotesEntry = 6 };

  // The session must outlive the page.
  explicit SettingsPage(tesselo::AppSession& session, QWidget* parent = nullptr);
  ~SettingsPage() override;

  void applyLanguage(tesselo::Language language);
  // Showing the page: every control from the options record.
  void loadFromOptions();
  // Chooses an entry of the list; false when the page does not offer it.
  bool showEntry(Entry entry);
  Entry currentEntry() const;
  // The entries the list offers, in order.
  const std::vector<Entry>& entries() const { return entries_; }
  QString heading() const;

  // "Ok": the controls go into the options and the core applies them.
  void apply();
  // The options as the controls show them, on top of `base`.
  tesselo::AppOptions readControls(tesselo::AppOptions base) const;

  // Questions of the list grids' delete command; a message box unless replaced.
  void setAsk(tesselo::AskYesNo ask) { ask_ = std::move(ask); }
  // The folder chooser of the work-folder button; a folder dialog unless replaced.
  void setFolderChooser(std::function<QString(const QString& start)> chooser) { chooseFolder_ = std::move(chooser); }
  void chooseWorkFolder();

  // The skin chooser of "Change Themes"; a file dialog unless replaced. An
  // empty result chooses nothing.
  void setSkinChooser(std::function<QString(const QString& start)> chooser) { chooseSkin_ = std::move(chooser); }
  // Asks for a skin file and keeps its full path in the settings store. The
  // program draws itself in the platform style, so a skin changes nothing on
  // screen: only its path is kept for the next programs that read it.
  void changeSkin();

  // The system's printer, page-setup and font dialogs; each returns true when
  // accepted. Replaceable so that nothing blocks where no one can answer.
  void setPrinterDialog(std::function<bool(QPrinter&)> dialog) { printerDialog_ = std::move(dialog); }
  void setPageSetupDialog(std::function<bool(QPrinter&)> dialog) { pageSetupDialog_ = std::move(dialog); }
  void setFontDialog(std::function<bool(QFont&)> dialog) { fontDialog_ = std::move(dialog); }
  void setUpPrinter();
  // An accepted page setup goes into the options at once: page size,
  // margins (hundredths of a millimetre) and orientation.
  void setUpPage();
  // An accepted font's family becomes the print font.
  void setUpFont();

  void refreshLists();
  // The "Clear Table" / "Delete Selected Rows" menu of the customer list
  // (CustomerEntry), the notes list (NotesEntry) or the spacer list (MaterialEntry).
  QMenu* listMenu(Entry entry) const { return listMenus_.count(entry) ? listMenus_.at(entry) : nullptr; }

 signals:
  // "Ok" was pressed and the options are in force: grids re-show their columns.
  void applied();
  // The work folder changed: the dialogs and the file manager start there.
  void workFolderChanged(const QString& folder);

 private:
  QWidget* buildMainPanel();
  QWidget* buildResultsPanel();
  QWidget* buildListPanel(Entry entry);
  QWidget* buildLookPanel();
  QWidget* buildMaterialPanel();
  QWidget* buildPrintPanel();
  QPrinter& printer();
  void showLanguage(tesselo::Language language);
  void addEntry(Entry entry, QWidget* panel);
  void retext(std::function<void(tesselo::Language)> apply);
  void updateLineCaptions();
  bool ask(const std::string& question);
  // A typed text a list grid refused: the status panel says why; the cell keeps its text.
  void showRefusedText(const std::string& text);
  void keepStorableText(QLineEdit* edit);
  void addListMenu(QBoxLayout* layout, Entry entry, tesselo::TableCommand enabledBy, std::function<void()> clear,
                   std::function<void()> deleteMarked);
  std::map<Entry, QMenu*> listMenus_;

  tesselo::AppSession& session_;
  tesselo::Language language_ = tesselo::Language::English;
  tesselo::AskYesNo ask_;
  std::function<QString(const QString&)> chooseFolder_;
  std::function<QString(const QString&)> chooseSkin_;
  std::function<bool(QPrinter&)> printerDialog_;
  std::function<bool(QPrinter&)> pageSetupDialog_;
  std::function<bool(QFont&)> fontDialog_;
  std::unique_ptr<QPrinter> printer_;  // made when a print dialog first needs it
  std::vector<std::function<void(tesselo::Language)>> retexts_;
  std::vector<Entry> entries_;
  std::vector<GridView*> listGrids_;  // the customer and notes lists

  QListWidget* list_;
  QLabel* heading_;
  QStackedWidget* stack_;
  QPushButton* okButton_;

  // main parameters
  QLineEdit* unitsName_;
  QLineEdit* kerfWidth_;
  QLineEdit* indent_;
  QSpinBox* decimals_;
  QLineEdit* minOffcut_;
  QLineEdit* organisation_;
  QCheckBox* labelBarcodes_;  // a barcode on every label
  QLineEdit* workFolder_;
  QPushButton* workFolderButton_;
  QLineEdit* normative_;
  QButtonGroup* calcLevel_;
  QSpinBox* optimalSeconds_;
  QButtonGroup* firstCut_;
  QCheckBox* edgeColumn_;
  QCheckBox* orderNumbers_;
  QButtonGroup* nameOffcuts_;
  QLineEdit* frame2_;
  QLineEdit* frame3_;

  // results viewing
  QSpinBox* factors_[4];     // part length, part area, sheet length, sheet area
  QSpinBox* scaleDecimals_[4];
  QLineEdit* unitNames_[4];
  QLabel* lineCaptions_[2];  // parts, sheets
  QButtonGroup* partsLocation_;

  // look
  QGroupBox* languageBox_;
  QButtonGroup* languageGroup_;  // 0 English, 1 Russian

  // materials and spacers
  TableModel* materialModel_;
  GridView* materialGrid_;
  TableModel* spacerModel_;
  GridView* spacerGrid_;
};
