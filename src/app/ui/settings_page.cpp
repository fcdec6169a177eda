/*
 * Builds the settings page: a list of entries on the left and a stack of panels on the right. Each
 * addEntry appends to entries_, the stack and the list together, so one index names the same entry
 * in all three. Every caption is registered through retext and set again by applyLanguage.
 * loadFromOptions fills the controls from the session's options, readControls reads them back, and
 * apply (the Ok button) passes them to applySettings and reloads them. The grids are TableModels
 * over the session's customer, notes, material and spacer tables.
 */
#include "app/ui/settings_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "output/ui/print_setup_dialogs.h"
#include "output/ui/printer_choice.h"
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/app_session.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/text_table.h"
#include "project/settings_apply.h"
#include "project/settings_store.h"
#include "project/table_commands.h"
#include "project/table_fields.h"
#include "project/ui/grid_view.h"
#include "project/ui/image_convert.h"
#include "project/ui/table_model.h"
#include "app/ui/ask_box.h"
#include "app/ui/qt_text.h"

using tesselo::BiText;
using tesselo::Language;
using tesselo::TextId;

namespace {

// Width of the entry list when the options hold no positive stored width.
constexpr int kDefaultListWidth = 250;
// The label of the normative document field; the text table has no entry for it.
constexpr BiText kNormativeDocument{"Нормативный документ", "Normative Document"};
// The settings store could not keep the chosen skin file.
constexpr BiText kNotStored{"Не удалось записать настройки: ", "Could not write the settings: "};

QString textIn(const BiText& text, Language language) { return qs(text.in(language)); }

// Both the key code and the produced text are checked, so the minus is refused whichever of the
// two reports it.
bool isMinusKey(const QKeyEvent* key) { return key->key() == Qt::Key_Minus || key->text() == "-"; }

// A number field that refuses the minus key; a comma is read as a full stop.
class NumberEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

  // Shows the text that formatShortest gives for the value.
  void setNumber(double value) { setText(qs(tesselo::formatShortest(value))); }
  // The typed number, or `fallback` when the text is not one.
  float number(float fallback) const {
    // A comma becomes a point before parsing, so "2,5" reads as 2.5. Text that does not parse, or
    // that parses to infinity or NaN, yields fallback; for example "abc" with fallback 3 gives 3.
    const auto v = tesselo::parseNumber(tesselo::commaToPoint(text().toStdString()));
    return v && std::isfinite(*v) ? static_cast<float>(*v) : fallback;
  }

 protected:
  // Only keystrokes are filtered here. Text set through setText is not checked by this override.
  void keyPressEvent(QKeyEvent* event) override {
    if (isMinusKey(event)) return;
    QLineEdit::keyPressEvent(event);
  }
};

// Radio buttons in a titled box; the button ids are the option's values.
QButtonGroup* radioGroup(QGroupBox* box, int count) {
  // The group is parented to the box, so the box's lifetime bounds it. Ids run 0..count-1 from top
  // to bottom.
  auto* group = new QButtonGroup(box);
  auto* layout = new QVBoxLayout(box);
  for (int i = 0; i < count; ++i) {
    auto* button = new QRadioButton(box);
    group->addButton(button, i);
    layout->addWidget(button);
  }
  return group;
}

void checkId(QButtonGroup* group, int id) {
  // An id with no button, such as an out-of-range stored value, leaves the checked button as it
  // was.
  if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

}  // namespace

SettingsPage::SettingsPage(tesselo::AppSession& session, QWidget* parent) : QWidget(parent), session_(session) {
  setObjectName("settingsPage");
  // The language is taken from the options before any panel is built; the retext callbacks
  // registered while building first run in applyLanguage at the end.
  language_ = tesselo::languageFromNumber(session_.options.language);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  list_ = new QListWidget(splitter);
  list_->setObjectName("settingsList");
  list_->setWordWrap(true);
  list_->setSpacing(3);

  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  heading_ = new QLabel(right);
  heading_->setObjectName("settingsHeading");
  QFont headingFont = heading_->font();
  headingFont.setBold(true);
  headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
  heading_->setFont(headingFont);
  stack_ = new QStackedWidget(right);
  okButton_ = new QPushButton("Ok", right);
  okButton_->setObjectName("settingsOk");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton_);
  rightLayout->addWidget(heading_);
  rightLayout->addWidget(stack_, 1);
  rightLayout->addLayout(buttons);

  // The entries can be added in any order, because showEntry and applyLanguage look entries up in
  // entries_ rather than by fixed index.
  addEntry(MainEntry, buildMainPanel());
  addEntry(LookEntry, buildLookPanel());
  addEntry(MaterialEntry, buildMaterialPanel());
  addEntry(CustomerEntry, buildListPanel(CustomerEntry));
  addEntry(ResultsEntry, buildResultsPanel());
  addEntry(PrintEntry, buildPrintPanel());
  addEntry(NotesEntry, buildListPanel(NotesEntry));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);
  splitter->setStretchFactor(1, 1);
  // A stored width of 0 or less counts as none saved. The right side starts at 800 and takes any
  // extra space through its stretch factor.
  const int width = session_.options.settingsListWidth > 0 ? session_.options.settingsListWidth : kDefaultListWidth;
  splitter->setSizes({width, 800});
  // Every drag writes the list's current width into the options, where the next page built here
  // reads it back.
  connect(splitter, &QSplitter::splitterMoved, this,
          [this, splitter](int, int) { session_.options.settingsListWidth = splitter->sizes().value(0); });

  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Rows outside entries_, such as -1 when the list has no current row, are ignored.
    if (row >= 0 && row < static_cast<int>(entries_.size())) showEntry(entries_[static_cast<std::size_t>(row)]);
  });
  connect(okButton_, &QPushButton::clicked, this, &SettingsPage::apply);

  // Texts first, then values. At this point the list has no current row, so applyLanguage leaves
  // the heading empty. showEntry(MainEntry) sets row 0, and through currentRowChanged it re-enters
  // to show the panel and heading.
  applyLanguage(language_);
  loadFromOptions();
  showEntry(MainEntry);
}

SettingsPage::~SettingsPage() = default;

// Each callback is kept for the page's lifetime and run on every applyLanguage, in registration
// order.
void SettingsPage::retext(std::function<void(Language)> apply) { retexts_.push_back(std::move(apply)); }

// The list item starts blank; applyLanguage gives it its text.
void SettingsPage::addEntry(Entry entry, QWidget* panel) {
  entries_.push_back(entry);
  stack_->addWidget(panel);
  new QListWidgetItem(list_);
}

QWidget* SettingsPage::buildMainPanel() {
  auto* panel = new QWidget(stack_);
  auto* columns = new QHBoxLayout(panel);
  auto* form = new QFormLayout;
  columns->addLayout(form, 1);

  // Makes a label whose text follows the language through a registered retext callback.
  auto label = [this, panel](TextId id) {
    auto* l = new QLabel(panel);
    retext([l, id](Language lang) { l->setText(qs(tesselo::text(id, lang))); });
    return l;
  };
  unitsName_ = new QLineEdit(panel);
  unitsName_->setObjectName("unitsName");
  unitsName_->setMaxLength(tesselo::AppOptions::unitsNameMax);
  // The numeric fields are created as NumberEdit, which makes the static_casts in loadFromOptions
  // and readControls valid.
  kerfWidth_ = new NumberEdit(panel);
  kerfWidth_->setObjectName("kerfWidth");
  indent_ = new NumberEdit(panel);
  indent_->setObjectName("indent");
  decimals_ = new QSpinBox(panel);
  decimals_->setObjectName("decimals");
  // At most three decimals can be chosen for lengths on this panel.
  decimals_->setRange(0, 3);
  minOffcut_ = new NumberEdit(panel);
  minOffcut_->setObjectName("minOffcut");
  organisation_ = new QLineEdit(panel);
  organisation_->setObjectName("organisation");
  organisation_->setMaxLength(50);  // the options file keeps 50 characters
  workFolder_ = new QLineEdit(panel);
  workFolder_->setObjectName("workFolder");
  workFolderButton_ = new QPushButton("...", panel);
  workFolderButton_->setObjectName("workFolderButton");
  connect(workFolderButton_, &QPushButton::clicked, this, &SettingsPage::chooseWorkFolder);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(workFolder_, 1);
  folderRow->addWidget(workFolderButton_);
  normative_ = new QLineEdit(panel);
  normative_->setObjectName("normative");
  normative_->setMaxLength(50);
  for (QLineEdit* edit : {unitsName_, organisation_, normative_}) keepStorableText(edit);

  form->addRow(label(TextId::UnitsOfMeasurement), unitsName_);
  form->addRow(label(TextId::CommonKerfWidth), kerfWidth_);
  form->addRow(label(TextId::ValueOfIndent), indent_);
  form->addRow(label(TextId::NumberOfDecimals), decimals_);
  form->addRow(label(TextId::MinimalOffcut), minOffcut_);
  form->addRow(label(TextId::CompanyName), organisation_);
  form->addRow(label(TextId::ProgramFolder), folderRow);
  auto* normativeLabel = new QLabel(panel);
  // This label's text comes from the local bilingual pair, not from the text table.
  retext([normativeLabel](Language lang) { normativeLabel->setText(textIn(kNormativeDocument, lang)); });
  form->addRow(normativeLabel, normative_);

  auto* frameBox = new QGroupBox(panel);
  retext([frameBox](Language lang) { frameBox->setTitle(qs(tesselo::text(TextId::FrameThickness, lang))); });
  auto* frameForm = new QFormLayout(frameBox);
  frame2_ = new NumberEdit(frameBox);
  frame2_->setObjectName("frame2");
  frame3_ = new NumberEdit(frameBox);
  frame3_->setObjectName("frame3");
  frameForm->addRow(label(TextId::TwoGlass), frame2_);
  frameForm->addRow(label(TextId::ThreeGlass), frame3_);
  form->addRow(frameBox);

  auto* options = new QVBoxLayout;
  columns->addLayout(options, 1);
  // Makes a titled radio box in the right column with one button per text id, ids 0..n-1 in list
  // order, and registers the title and button texts for each language.
  auto group = [this, panel, options](TextId title, std::initializer_list<TextId> items) {
    auto* box = new QGroupBox(panel);
    QButtonGroup* buttons = radioGroup(box, static_cast<int>(items.size()));
    std::vector<TextId> ids(items);
    retext([box, buttons, title, ids](Language lang) {
      box->setTitle(qs(tesselo::text(title, lang)));
      for (std::size_t i = 0; i < ids.size(); ++i)
        buttons->button(static_cast<int>(i))->setText(qs(tesselo::text(ids[i], lang)));
    });
    options->addWidget(box);
    return buttons;
  };
  calcLevel_ = group(TextId::LevelOfCalculation, {TextId::LevelFast, TextId::LevelNormal, TextId::LevelPerfect});
  {
    // The optimal level follows the three classic ones, its search time beneath it.
    auto* levelBox = static_cast<QGroupBox*>(calcLevel_->parent());
    auto* optimal = new QRadioButton(levelBox);
    // The button's id is CalcLevel::Optimal's value. readControls therefore stores checkedId as
    // calcLevel without any mapping, and checkId in loadFromOptions checks it back.
    calcLevel_->addButton(optimal, static_cast<int>(tesselo::CalcLevel::Optimal));
    // The box's layout is the QVBoxLayout that radioGroup made, so the cast below reaches the same
    // layout.
    levelBox->layout()->addWidget(optimal);
    optimalSeconds_ = new QSpinBox(levelBox);
    optimalSeconds_->setObjectName("optimalSeconds");
    // The spin box limits the search time to the range AppOptions declares.
    optimalSeconds_->setRange(tesselo::AppOptions::optimalSecondsMin, tesselo::AppOptions::optimalSecondsMax);
    auto* secondsLabel = new QLabel(levelBox);
    auto* secondsRow = new QHBoxLayout;
    secondsRow->addWidget(secondsLabel, 1);
    secondsRow->addWidget(optimalSeconds_);
    static_cast<QVBoxLayout*>(levelBox->layout())->addLayout(secondsRow);
    retext([optimal, secondsLabel](Language lang) {
      optimal->setText(qs(tesselo::inplace::LevelOptimal, lang));
      secondsLabel->setText(qs(tesselo::inplace::OptimalTimeLimit, lang));
    });
  }
  firstCut_ = group(TextId::FirstCutDirection, {TextId::AnyDirection, TextId::AlongX, TextId::AlongY});
  nameOffcuts_ = group(TextId::NameOffcuts, {TextId::GiveName, TextId::NotToGiveName});
  // Object names go on the groups after group returns, because group does not take a name.
  calcLevel_->setObjectName("calcLevel");
  firstCut_->setObjectName("firstCut");
  nameOffcuts_->setObjectName("nameOffcuts");
  edgeColumn_ = new QCheckBox(panel);
  edgeColumn_->setObjectName("edgeColumn");
  orderNumbers_ = new QCheckBox(panel);
  orderNumbers_->setObjectName("orderNumbers");
  // The checkboxes are members, so the callback reaches them through this.
  retext([this](Language lang) {
    edgeColumn_->setText(qs(tesselo::text(TextId::EdgeBand, lang)));
    orderNumbers_->setText(qs(tesselo::text(TextId::OrderNo, lang)));
  });
  options->addWidget(edgeColumn_);
  options->addWidget(orderNumbers_);
  options->addStretch(1);
  return panel;
}

// Grid rows: row 0 holds the column titles. For parts, row 1 is the group title, rows 2 and 4 hold
// length and area, and rows 3 and 5 their greyed examples. Sheets follow in rows 6 to 10.
QWidget* SettingsPage::buildResultsPanel() {
  auto* panel = new QWidget(stack_);
  auto* layout = new QVBoxLayout(panel);
  auto* units = new QGroupBox(panel);
  retext([units](Language lang) { units->setTitle(qs(tesselo::text(TextId::ResultUnits, lang))); });
  auto* grid = new QGridLayout(units);

  auto label = [this, units](TextId id) {
    auto* l = new QLabel(units);
    retext([l, id](Language lang) { l->setText(qs(tesselo::text(id, lang))); });
    return l;
  };
  grid->addWidget(label(TextId::Factor), 0, 2);
  grid->addWidget(label(TextId::NumberOfDecimals), 0, 3);
  grid->addWidget(label(TextId::UnitsOfMeasurement), 0, 4);

  // Rows: parts length, parts area, sheets length, sheets area; each with its worked example.
  const TextId groupTitles[2] = {TextId::Parts2, TextId::Sheets};
  const TextId examples[4] = {TextId::PartLengthExample, TextId::PartAreaExample, TextId::SheetLengthExample,
                              TextId::SheetAreaExample};
  // These prefixes build the object names, for example "sheetLenFactor", in the same i order as
  // the option fields.
  const char* names[4] = {"partLen", "partArea", "sheetLen", "sheetArea"};
  int row = 1;
  for (int g = 0; g < 2; ++g) {
    grid->addWidget(label(groupTitles[g]), row++, 0, 1, 5);
    for (int k = 0; k < 2; ++k) {
      // i runs 0..3 as part length, part area, sheet length and sheet area, matching
      // loadFromOptions and readControls. For example g=1, k=0 gives i=2, the sheet length.
      const int i = g * 2 + k;
      if (k == 0) {
        // Length captions are not registered with retext. updateLineCaptions sets them, because
        // they also carry the units name.
        lineCaptions_[g] = new QLabel(units);
        grid->addWidget(lineCaptions_[g], row, 1);
      } else {
        grid->addWidget(label(TextId::AreaDimension), row, 1);
      }
      factors_[i] = new QSpinBox(units);
      // The factor is at least 1, and a result can show up to six decimals.
      factors_[i]->setRange(1, 1000000);
      factors_[i]->setObjectName(QString(names[i]) + "Factor");
      scaleDecimals_[i] = new QSpinBox(units);
      scaleDecimals_[i]->setRange(0, 6);
      scaleDecimals_[i]->setObjectName(QString(names[i]) + "Decimals");
      unitNames_[i] = new QLineEdit(units);
      unitNames_[i]->setMaxLength(50);
      unitNames_[i]->setObjectName(QString(names[i]) + "Name");
      keepStorableText(unitNames_[i]);
      grid->addWidget(factors_[i], row, 2);
      grid->addWidget(scaleDecimals_[i], row, 3);
      grid->addWidget(unitNames_[i], row, 4);
      ++row;
      auto* example = new QLabel(units);
      const TextId exampleId = examples[i];
      retext([example, exampleId](Language lang) {
        example->setText(qs(tesselo::text(TextId::Example, lang) + " " + tesselo::text(exampleId, lang)));
      });
      // The example is disabled only so that it shows greyed.
      example->setEnabled(false);
      grid->addWidget(example, row++, 2, 1, 3);
    }
  }
  layout->addWidget(units);

  auto* location = new QGroupBox(panel);
  // Id 0 is top-down and id 1 bottom-up, which is how loadFromOptions and readControls map
  // partsBottomUp.
  partsLocation_ = radioGroup(location, 2);
  partsLocation_->setObjectName("partsLocation");
  retext([this, location](Language lang) {
    location->setTitle(qs(tesselo::text(TextId::PartsLocation, lang)));
    partsLocation_->button(0)->setText(qs(tesselo::text(TextId::TopDown, lang)));
    partsLocation_->button(1)->setText(qs(tesselo::text(TextId::BottomUp, lang)));
  });
  layout->addWidget(location);
  layout->addStretch(1);
  return panel;
}

// Builds the customer or the notes panel. Any entry other than CustomerEntry gets the notes table.
QWidget* SettingsPage::buildListPanel(Entry entry) {
  auto& tables = session_.tables;
  const bool customers = entry == CustomerEntry;
  tesselo::Table& table = customers ? tables.customerTable : tables.noteTable;
  auto* panel = new QWidget(stack_);
  auto* layout = new QVBoxLayout(panel);
  // A one-column list of names: the number, then the name edited in place.
  const int nc = table.fieldIndex("NC");
  const int name = customers ? int{tesselo::CustomerField::NameE} : int{tesselo::NoteField::NameN};
  auto* model = new TableModel(table,
                               {{nc, tesselo::text(TextId::NumberSign), false, false},
                                {name, tesselo::text(customers ? TextId::Customer : TextId::Notes), true, false}},
                               this);
  auto* grid = new GridView(panel);
  grid->setObjectName(customers ? "customerGrid" : "notesGrid");
  grid->setTableModel(model);
  // A value the model refuses is reported in the status panel instead of a box.
  model->setRefusalHandler([this](const std::string& text) { showRefusedText(text); });
  grid->setPlainMoveMarksRow(true);  // a clicked row is the row Delete takes
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setColumnWidth(0, 50);
  // Enter and Insert add a row at the end and open its name.
  const auto append = [grid, &table] {
    if (!table.append()) return;
    table.post();
    grid->editFirstEditableCell();
  };
  grid->setEnterHandler(append);
  grid->setInsertHandler(append);
  // Confirmations go through ask, so ask_ answers them when it is set.
  const auto askYesNo = [this](const std::string& q) { return ask(q); };
  // The customer list deletes only marked rows; the notes list asks whether
  // or not rows are marked (the command itself then finds none).
  if (customers) {
    grid->setDeleteMarkedHandler([&tables, askYesNo] { tesselo::deleteMarkedCustomers(tables, askYesNo); });
  } else {
    grid->setDeleteKeyHandler([&tables, askYesNo] { tesselo::deleteMarkedNotes(tables, askYesNo); });
  }
  // Column titles follow the language through the model.
  retext([model](Language lang) { model->applyLanguage(lang); });
  if (customers) {
    addListMenu(layout, CustomerEntry, tesselo::TableCommand::CustomerClearOrDelete,
                [&tables, askYesNo] { tesselo::clearCustomers(tables, askYesNo); },
                [&tables, askYesNo] { tesselo::deleteMarkedCustomers(tables, askYesNo); });
  } else {
    addListMenu(layout, NotesEntry, tesselo::TableCommand::NoteClearOrDelete,
                [&tables, askYesNo] { tesselo::clearNotes(tables, askYesNo); },
                [&tables, askYesNo] { tesselo::deleteMarkedNotes(tables, askYesNo); });
  }
  layout->addWidget(grid);
  // Only these two grids are resynced by refreshLists; the material and spacer grids are not
  // listed.
  listGrids_.push_back(grid);
  return panel;
}

QWidget* SettingsPage::buildLookPanel() {
  auto* panel = new QWidget(stack_);
  auto* layout = new QVBoxLayout(panel);
  auto* skin = new QPushButton(panel);
  skin->setObjectName("changeSkinButton");
  connect(skin, &QPushButton::clicked, this, &SettingsPage::changeSkin);
  auto* skinRow = new QHBoxLayout;
  skinRow->addWidget(skin);
  skinRow->addStretch(1);
  layout->addLayout(skinRow);

  // Choosing here changes nothing by itself: "Ok" decides the language.
  languageBox_ = new QGroupBox(panel);
  languageBox_->setObjectName("languageBox");
  languageGroup_ = radioGroup(languageBox_, 2);
  languageGroup_->setObjectName("languageGroup");
  // The skin button is captured by value, since only the language controls are members.
  retext([this, skin](Language lang) {
    skin->setText(qs(tesselo::text(TextId::ChangeThemes, lang)));
    languageBox_->setTitle(textIn(tesselo::inplace::LanguageGroup, lang));
    languageGroup_->button(0)->setText(textIn(tesselo::inplace::LanguageEnglish, lang));
    languageGroup_->button(1)->setText(textIn(tesselo::inplace::LanguageRussian, lang));
  });
  layout->addWidget(languageBox_);
  layout->addStretch(1);
  return panel;
}

// Button 1 is Russian and button 0 English, the same ids that apply reads back. Any language other
// than Russian shows English.
void SettingsPage::showLanguage(Language language) { checkId(languageGroup_, language == Language::Russian ? 1 : 0); }

QWidget* SettingsPage::buildMaterialPanel() {
  tesselo::ProjectTables& tables = session_.tables;
  auto* panel = new QWidget(stack_);
  auto* layout = new QHBoxLayout(panel);

  namespace MaterialField = tesselo::MaterialField;
  namespace SpacerField = tesselo::SpacerField;
  materialModel_ = new TableModel(tables.materialKerfTable,
                                  {{MaterialField::NC, tesselo::text(TextId::NumberSign), false, false},
                                   {MaterialField::Mat, tesselo::text(TextId::MenuMaterial), true, false},
                                   {MaterialField::KW, tesselo::inplace::PriceSqM, true, false}},
                                  this);
  materialGrid_ = new GridView(panel);
  materialGrid_->setObjectName("materialGrid");
  materialGrid_->setTableModel(materialModel_);
  materialModel_->setRefusalHandler([this](const std::string& text) { showRefusedText(text); });
  // The price column refuses the minus key, as NumberEdit does.
  materialGrid_->setKeyRule(2, GridView::KeyRule::NoMinus);
  // Row k of the material table is material k - 1: its picture left of the name.
  std::vector<QPixmap> pictures;
  // Pictures are converted once, when the panel is built. A row beyond the material list paints
  // with an empty pixmap.
  for (const tesselo::Material& m : session_.materials.materials()) pictures.push_back(QPixmap::fromImage(toQImage(m.picture32)));
  materialGrid_->setCellPainter(1, [pictures](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
    const QPixmap picture = i.row() < static_cast<int>(pictures.size()) ? pictures[static_cast<std::size_t>(i.row())] : QPixmap();
    paintMaterialCell(p, o.rect, picture, i.data().toString(), Qt::black);
    return true;
  });
  const int materialWidths[3] = {36, 170, 110};
  for (int c = 0; c < 3; ++c) materialGrid_->setColumnWidth(c, materialWidths[c]);
  layout->addWidget(materialGrid_, 1);

  auto* spacerBox = new QGroupBox(panel);
  spacerBox->setObjectName("spacerBox");
  auto* spacerLayout = new QVBoxLayout(spacerBox);
  spacerModel_ = new TableModel(tables.spacerTable,
                                {{SpacerField::NC, tesselo::text(TextId::NumberSign), false, false},
                                 {SpacerField::NDist, tesselo::inplace::DistanceName, true, false},
                                 {SpacerField::PD, tesselo::inplace::PricePerMetre, true, false},
                                 {SpacerField::PU, tesselo::inplace::PricePerCorner, true, false}},
                                this);
  spacerGrid_ = new GridView(spacerBox);
  spacerGrid_->setObjectName("spacerGrid");
  spacerGrid_->setTableModel(spacerModel_);
  spacerModel_->setRefusalHandler([this](const std::string& text) { showRefusedText(text); });
  // Enter and Insert add a row at the end (the table's new-row rule fills it) and open its first editable cell.
  const auto appendSpacer = [this] {
    // A refused append opens nothing. No post follows the append here.
    if (session_.tables.spacerTable.append()) spacerGrid_->editFirstEditableCell();
  };
  spacerGrid_->setEnterHandler(appendSpacer);
  spacerGrid_->setInsertHandler(appendSpacer);
  spacerGrid_->setKeyRule(2, GridView::KeyRule::NoMinus);
  spacerGrid_->setKeyRule(3, GridView::KeyRule::NoMinus);
  // Deleting marked spacers asks through ask, like the customer list.
  spacerGrid_->setDeleteMarkedHandler(
      [this] { tesselo::deleteMarkedSpacers(session_.tables, [this](const std::string& q) { return ask(q); }); });
  const int spacerWidths[4] = {36, 180, 90, 90};
  for (int c = 0; c < 4; ++c) spacerGrid_->setColumnWidth(c, spacerWidths[c]);
  // This menu belongs to the spacer box but is filed under MaterialEntry, the panel that holds it.
  addListMenu(spacerLayout, MaterialEntry, tesselo::TableCommand::SpacerClearOrDelete,
              [this] { tesselo::clearSpacers(session_.tables, [this](const std::string& q) { return ask(q); }); },
              [this] { tesselo::deleteMarkedSpacers(session_.tables, [this](const std::string& q) { return ask(q); }); });
  spacerLayout->addWidget(spacerGrid_);
  layout->addWidget(spacerBox, 1);

  // Both models and the spacer box title change together on each language switch.
  retext([this, spacerBox](Language lang) {
    materialModel_->applyLanguage(lang);
    spacerModel_->applyLanguage(lang);
    spacerBox->setTitle(textIn(tesselo::inplace::DistanceAndCornerPrice, lang));
  });
  return panel;
}

QWidget* SettingsPage::buildPrintPanel() {
  auto* panel = new QWidget(stack_);
  auto* layout = new QVBoxLayout(panel);
  // Adds one left-aligned button per row, wired to the given member function of the page.
  auto button = [this, panel, layout](const char* name, TextId id, void (SettingsPage::*run)()) {
    auto* b = new QPushButton(panel);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, run);
    retext([b, id](Language lang) { b->setText(qs(tesselo::text(id, lang))); });
    auto* row = new QHBoxLayout;
    row->addWidget(b);
    row->addStretch(1);
    layout->addLayout(row);
  };
  button("printerButton", TextId::PrinterSetup, &SettingsPage::setUpPrinter);
  button("pageSetupButton", TextId::PageSetup, &SettingsPage::setUpPage);
  button("fontButton", TextId::FontSetup, &SettingsPage::setUpFont);
  labelBarcodes_ = new QCheckBox(panel);
  labelBarcodes_->setObjectName("labelBarcodes");
  retext([this](Language lang) { labelBarcodes_->setText(qs(tesselo::inplace::BarcodeOnLabels, lang)); });
  layout->addWidget(labelBarcodes_);
  layout->addStretch(1);
  return panel;
}

// The printer is created on first use and kept, so printer and page choices carry over between
// dialogs while the page lives.
QPrinter& SettingsPage::printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void SettingsPage::setUpPrinter() {
  QPrinter& p = printer();
  // A stored printer name, when not empty, is preselected before the dialog opens.
  if (!chosenPrinterName().isEmpty()) p.setPrinterName(chosenPrinterName());
  bool accepted = false;
  // When printerDialog_ is set it replaces the print dialog and must report whether the choice was
  // accepted.
  if (printerDialog_) {
    accepted = printerDialog_(p);
  } else {
    QPrintDialog dialog(&p, this);
    dialog.setWindowTitle(qs(tesselo::text(TextId::PrinterChoice, language_)));
    accepted = dialog.exec() == QDialog::Accepted;
  }
  // The chosen printer prints every report from now on.
  if (accepted) chosenPrinterName() = p.printerName();
}

void SettingsPage::setUpPage() {
  // Page setup runs on the same kept printer, so it sees the printer chosen through setUpPrinter.
  tesselo::runPageSetup(session_.options, printer(), this, language_, pageSetupDialog_);
}

void SettingsPage::setUpFont() { tesselo::runFontSetup(session_.options, this, language_, fontDialog_); }

// The file dialog opens in the folder of the skin file stored last; with nothing stored, the start
// folder is empty.
void SettingsPage::changeSkin() {
  tesselo::SettingsStore* store = session_.settings.get();
  const std::string stored = store ? store->value(tesselo::settings_keys::skinName).value_or("") : std::string();
  const QString start = stored.empty() ? QString() : QFileInfo(qs(stored)).absolutePath();
  const QString file = chooseSkin_ ? chooseSkin_(start)
                                   : QFileDialog::getOpenFileName(this, qs(tesselo::text(TextId::OpenSkin, language_)),
                                                                  start, "Skins (*.skn *.bskn)");
  // A cancelled dialog or a missing settings store writes nothing.
  if (file.isEmpty() || !store) return;
  store->setValue(tesselo::settings_keys::skinName, QFileInfo(file).absoluteFilePath().toStdString());
  // A failed sync shows an error with the store's location in the status panel.
  if (!store->sync())
    session_.status.showStatus(kNotStored.in(language_) + store->location(), tesselo::StatusKind::Error, 20);
}

// Runs every registered retext, then names each list item after its entry. The heading copies the
// current item's text, so it changes only when a row is selected.
void SettingsPage::applyLanguage(Language language) {
  language_ = language;
  for (auto& apply : retexts_) apply(language);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    QListWidgetItem* item = list_->item(static_cast<int>(i));
    const Entry entry = entries_[i];
    std::string text;
    switch (entry) {
      case MainEntry: text = tesselo::text(TextId::MainParameters, language); break;
      case LookEntry: text = tesselo::text(TextId::ExteriorOfProgram, language); break;
      case MaterialEntry: text = tesselo::inplace::ChangeNameAndSetDistance.in(language); break;
      case CustomerEntry: text = tesselo::text(TextId::Customer, language); break;
      case ResultsEntry: text = tesselo::text(TextId::ResultsViewingParameters, language); break;
      case PrintEntry: text = tesselo::text(TextId::PrintSetup, language); break;
      case NotesEntry: text = tesselo::text(TextId::NoteListTitle, language); break;
    }
    item->setText(qs(text));
  }
  if (list_->currentRow() >= 0) heading_->setText(list_->currentItem()->text());
  // The line captions also depend on the units name, so they are rebuilt here rather than through
  // retext.
  updateLineCaptions();
}

void SettingsPage::updateLineCaptions() {
  // This uses the stored units name, not the edit field, so a typed name shows only after apply.
  // With units "mm" the caption is the LineDimension text followed by " (mm)".
  const QString caption = qs(tesselo::text(TextId::LineDimension, language_) + " (" + session_.options.unitsName + ")");
  for (QLabel* label : lineCaptions_) label->setText(caption);
}

// Mirrors readControls field by field; a control added to one needs its counterpart in the other.
void SettingsPage::loadFromOptions() {
  const tesselo::AppOptions& o = session_.options;
  unitsName_->setText(qs(o.unitsName));
  static_cast<NumberEdit*>(kerfWidth_)->setNumber(o.kerfWidth);
  static_cast<NumberEdit*>(indent_)->setNumber(o.indent);
  decimals_->setValue(o.decimals);
  static_cast<NumberEdit*>(minOffcut_)->setNumber(o.minOffcut);
  organisation_->setText(qs(o.organisationName));
  labelBarcodes_->setChecked(o.labelBarcodes);
  workFolder_->setText(qs(o.workFolder));
  normative_->setText(qs(o.normativeText));
  checkId(calcLevel_, o.calcLevel);
  optimalSeconds_->setValue(o.optimalSeconds);
  checkId(firstCut_, o.firstCut);
  // Id 0 means the offcuts are named, id 1 that they are not.
  checkId(nameOffcuts_, o.nameOffcuts ? 0 : 1);
  edgeColumn_->setChecked(o.showEdgeColumn);
  orderNumbers_->setChecked(o.orderNumbers);
  static_cast<NumberEdit*>(frame2_)->setNumber(o.frame2);
  static_cast<NumberEdit*>(frame3_)->setNumber(o.frame3);

  const std::int32_t factors[4] = {o.partLenFactor, o.partAreaFactor, o.sheetLenFactor, o.sheetAreaFactor};
  const std::int32_t decimals[4] = {o.partLenDecimals, o.partAreaDecimals, o.sheetLenDecimals, o.sheetAreaDecimals};
  const std::string* names[4] = {&o.partLenName, &o.partAreaName, &o.sheetLenName, &o.sheetAreaName};
  for (int i = 0; i < 4; ++i) {
    factors_[i]->setValue(factors[i]);
    scaleDecimals_[i]->setValue(decimals[i]);
    unitNames_[i]->setText(qs(*names[i]));
  }
  checkId(partsLocation_, o.partsBottomUp ? 1 : 0);
  // The language buttons show the tables' language, not options.language.
  showLanguage(session_.tables.language);
  updateLineCaptions();
  refreshLists();
}

void SettingsPage::refreshLists() {
  for (GridView* grid : listGrids_) grid->syncFromTable();
}

// Returns false for an entry never added. When its row is not current, it only selects the row;
// the currentRowChanged handler then calls back in. That second pass switches the panel and
// heading and prepares the entry.
bool SettingsPage::showEntry(Entry entry) {
  const auto it = std::find(entries_.begin(), entries_.end(), entry);
  if (it == entries_.end()) return false;
  const int row = static_cast<int>(it - entries_.begin());
  if (list_->currentRow() != row) {
    list_->setCurrentRow(row);  // comes back here through currentRowChanged
    return true;
  }
  stack_->setCurrentIndex(row);
  heading_->setText(list_->item(row)->text());
  switch (entry) {
    case MainEntry: unitsName_->setFocus(); break;
    // Showing the Look panel again drops an unapplied language choice by checking the tables'
    // language.
    case LookEntry: showLanguage(session_.tables.language); break;
    // The material table is moved to its first row each time the panel is shown.
    case MaterialEntry: session_.tables.materialKerfTable.first(); break;
    case CustomerEntry:
      session_.tables.customerTable.first();
      refreshLists();
      break;
    case ResultsEntry: {
      // The scaling fields always show the options in force.
      const tesselo::AppOptions& o = session_.options;
      const std::int32_t factors[4] = {o.partLenFactor, o.partAreaFactor, o.sheetLenFactor, o.sheetAreaFactor};
      const std::int32_t decimals[4] = {o.partLenDecimals, o.partAreaDecimals, o.sheetLenDecimals, o.sheetAreaDecimals};
      const std::string* names[4] = {&o.partLenName, &o.partAreaName, &o.sheetLenName, &o.sheetAreaName};
      // Unapplied edits in these fields are dropped each time this panel is shown.
      for (int i = 0; i < 4; ++i) {
        factors_[i]->setValue(factors[i]);
        scaleDecimals_[i]->setValue(decimals[i]);
        unitNames_[i]->setText(qs(*names[i]));
      }
      updateLineCaptions();
      break;
    }
    case NotesEntry:
      refreshLists();
      // The notes panel holds one GridView, built by buildListPanel, and findChild finds it for
      // focus.
      stack_->currentWidget()->findChild<GridView*>()->setFocus();
      break;
    default: break;
  }
  return true;
}

// Reads the stack's index, not the list's row. With no current panel it reports MainEntry.
SettingsPage::Entry SettingsPage::currentEntry() const {
  const int row = stack_->currentIndex();
  return row >= 0 && row < static_cast<int>(entries_.size()) ? entries_[static_cast<std::size_t>(row)] : MainEntry;
}

QString SettingsPage::heading() const { return heading_->text(); }

// Starts from the given options and overwrites only what the page shows; other fields pass through
// unchanged. A number field holding text that is not a number keeps the incoming value: "abc" in
// the kerf field leaves kerfWidth as it was.
tesselo::AppOptions SettingsPage::readControls(tesselo::AppOptions o) const {
  o.unitsName = unitsName_->text().toStdString();
  o.kerfWidth = static_cast<NumberEdit*>(kerfWidth_)->number(o.kerfWidth);
  o.indent = static_cast<NumberEdit*>(indent_)->number(o.indent);
  o.decimals = static_cast<std::uint8_t>(decimals_->value());
  o.minOffcut = static_cast<NumberEdit*>(minOffcut_)->number(o.minOffcut);
  o.organisationName = organisation_->text().toStdString();
  o.labelBarcodes = labelBarcodes_->isChecked();
  o.workFolder = workFolder_->text().toStdString();
  o.normativeText = normative_->text().toStdString();
  // With no radio checked (checkedId -1), the old level is kept.
  if (calcLevel_->checkedId() >= 0) o.calcLevel = static_cast<std::uint8_t>(calcLevel_->checkedId());
  o.optimalSeconds = optimalSeconds_->value();
  if (firstCut_->checkedId() >= 0) o.firstCut = static_cast<std::uint8_t>(firstCut_->checkedId());
  // With no button checked this gives false, unlike calcLevel and firstCut, which keep their old
  // value.
  o.nameOffcuts = nameOffcuts_->checkedId() == 0;
  o.showEdgeColumn = edgeColumn_->isChecked();
  o.orderNumbers = orderNumbers_->isChecked();
  o.frame2 = static_cast<NumberEdit*>(frame2_)->number(o.frame2);
  o.frame3 = static_cast<NumberEdit*>(frame3_)->number(o.frame3);

  std::int32_t* factors[4] = {&o.partLenFactor, &o.partAreaFactor, &o.sheetLenFactor, &o.sheetAreaFactor};
  std::int32_t* decimals[4] = {&o.partLenDecimals, &o.partAreaDecimals, &o.sheetLenDecimals, &o.sheetAreaDecimals};
  std::string* names[4] = {&o.partLenName, &o.partAreaName, &o.sheetLenName, &o.sheetAreaName};
  for (int i = 0; i < 4; ++i) {
    *factors[i] = factors_[i]->value();
    *decimals[i] = scaleDecimals_[i]->value();
    *names[i] = unitNames_[i]->text().toStdString();
  }
  // Only id 1 counts as bottom-up; no checked button gives top-down.
  o.partsBottomUp = partsLocation_->checkedId() == 1;
  return o;
}

void SettingsPage::apply() {
  // The old folder is copied before applySettings, so the comparison below sees the value from
  // before the change.
  const std::string oldFolder = session_.options.workFolder;
  tesselo::AppOptions edited = readControls(session_.options);
  // The language the group shows is the one kept; it stays open for the next change.
  edited.language = tesselo::languageNumber(languageGroup_->checkedId() == 1 ? Language::Russian : Language::English);
  tesselo::applySettings(session_.tables, edited);
  // The controls show what the options now hold (a cut units name, a kerf of 0).
  loadFromOptions();
  // workFolderChanged fires only when the stored folder differs after applying; applied fires on
  // every Ok.
  if (session_.options.workFolder != oldFolder) emit workFolderChanged(qs(session_.options.workFolder));
  emit applied();
}

// The dialog starts in the folder typed in the field. The choice only fills the field; apply
// stores it.
void SettingsPage::chooseWorkFolder() {
  const QString start = workFolder_->text();
  const QString folder = chooseFolder_ ? chooseFolder_(start)
                                       : QFileDialog::getExistingDirectory(this, qs(tesselo::text(TextId::SelectFolder, language_)), start);
  if (!folder.isEmpty()) workFolder_->setText(folder);
}

// Adds an Edit tool button whose menu offers clearing the table and deleting marked rows. After
// either command, the customer and notes grids are resynced.
void SettingsPage::addListMenu(QBoxLayout* layout, Entry entry, tesselo::TableCommand enabledBy,
                               std::function<void()> clear, std::function<void()> deleteMarked) {
  auto* button = new QToolButton(this);
  // The button opens its menu on press; it has no action of its own.
  button->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(button);
  button->setMenu(menu);
  QAction* clearAction = menu->addAction(QString());
  QAction* deleteAction = menu->addAction(QString());
  connect(clearAction, &QAction::triggered, this, [clear = std::move(clear), this] {
    clear();
    refreshLists();
  });
  connect(deleteAction, &QAction::triggered, this, [deleteMarked = std::move(deleteMarked), this] {
    deleteMarked();
    refreshLists();
  });
  // Both commands need rows; decided each time the menu opens.
  connect(menu, &QMenu::aboutToShow, this, [this, menu, enabledBy] {
    // commandEnabled with the given command decides it. It is checked at each opening, so it
    // follows rows added or removed since.
    const bool rows = tesselo::commandEnabled(session_.tables, enabledBy);
    for (QAction* a : menu->actions()) a->setEnabled(rows);
  });
  retext([button, clearAction, deleteAction](Language lang) {
    button->setText(textIn(tesselo::inplace::Edit, lang));
    clearAction->setText(textIn(tesselo::inplace::ClearTable, lang));
    deleteAction->setText(textIn(tesselo::inplace::DeleteSelectedRows, lang));
  });
  // One menu is kept per entry; a second call for the same entry replaces it.
  listMenus_[entry] = menu;
  layout->addWidget(button, 0, Qt::AlignLeft);
}

// The options file keeps these texts in Windows-1251: a typed or pasted
// character outside it is refused with a message and the field keeps what
// it held. The work folder is exempt: the settings store keeps it whole.
void SettingsPage::keepStorableText(QLineEdit* edit) {
  // textEdited fires only for user edits. Accepted text is remembered in a property; refused text
  // puts back the last remembered text and shows the refusal.
  connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
    const std::string typed = text.toStdString();
    if (tesselo::fitsCp1251(typed)) {
      edit->setProperty("storableText", text);
      return;
    }
    // setText emits textChanged, not textEdited, so this handler does not run again. If no
    // storable text was ever recorded, the property is empty and the field is cleared.
    edit->setText(edit->property("storableText").toString());
    showRefusedText(typed);
  });
  // Program-set text, such as from loadFromOptions, also records the last storable value, so a
  // first refused edit restores it.
  connect(edit, &QLineEdit::textChanged, this, [edit](const QString& text) {
    if (tesselo::fitsCp1251(text.toStdString())) edit->setProperty("storableText", text);
  });
}

// The status panel shows the refusal message in the page's language as an error.
void SettingsPage::showRefusedText(const std::string& text) {
  session_.status.showStatus(tesselo::messages::refusedTyping(text, language_), tesselo::StatusKind::Error, 20);
}

// When ask_ is set it answers; otherwise askBox(this) gives a callable that asks the question.
bool SettingsPage::ask(const std::string& question) { return ask_ ? ask_(question) : askBox(this)(question); }
