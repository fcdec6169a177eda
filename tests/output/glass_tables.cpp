/*
 * Fills a ProjectTables instance with rows for the glass-unit, label and storehouse reports and
 * hands them out through view(). The constructor prepares the material tables, and each helper
 * appends or edits one row and posts it.
 */
#include "glass_tables.h"

#include "project/table_fields.h"

namespace tesselo::testing {

// The material table is filled before any helper runs; glassPrice edits its first row.
GlassTables::GlassTables() : tables(materials, options, status, "/nonexistent/tesselo-test") {
  tables.fillFreshMaterialTable();
  tables.fillMaterialSelectors();
}

void GlassTables::part(const std::string& formula, double x, double y, int quantity, const std::string& customer,
                       const std::string& order, const std::string& spacer1, const std::string& spacer2) {
  Table& t = tables.partTable;
  t.append();
  t.setValue(PartField::Note, formula);
  t.setValue(PartField::X, x);
  t.setValue(PartField::Y, y);
  t.setValue(PartField::Q, std::int64_t{quantity});
  t.setValue(PartField::NameE, customer);
  t.setValue(PartField::Zakaz, order);
  t.setValue(PartField::Dist1, spacer1);
  t.setValue(PartField::Dist2, spacer2);
  t.post();
}

void GlassTables::spacer(const std::string& name, double perMetre, double perCorner) {
  Table& t = tables.spacerTable;
  t.append();
  t.setValue(SpacerField::NDist, name);
  // Prices are stored as Currency in units of 1/10000, truncated: 2.5 per metre becomes 25000 and
  // 0.75 per corner becomes 7500.
  t.setValue(SpacerField::PD, Currency{static_cast<std::int64_t>(perMetre * 10000)});
  t.setValue(SpacerField::PU, Currency{static_cast<std::int64_t>(perCorner * 10000)});
  t.post();
}

void GlassTables::glassPrice(double perSquareMetre) {
  Table& t = tables.materialKerfTable;
  t.moveTo(0);
  t.edit();
  t.setValue(MaterialField::KW, perSquareMetre);
  t.post();
}

void GlassTables::stored(double x, double y, int quantity, const std::string& note) {
  Table& t = tables.storehouseTable;
  t.append();
  t.setValue(StoreField::X, x);
  t.setValue(StoreField::Y, y);
  t.setValue(StoreField::Q, std::int64_t{quantity});
  // Both quantity fields start out equal, and Num is set to 0.
  t.setValue(StoreField::QM, std::int64_t{quantity});
  t.setValue(StoreField::N, note);
  t.setValue(StoreField::Num, std::int64_t{0});
  t.post();
}

// The view points into this object's tables, so it can only be used while this GlassTables is
// alive.
ReportTables GlassTables::view() const {
  ReportTables v;
  v.parts = &tables.partTable;
  v.spacers = &tables.spacerTable;
  v.materials = &tables.materialKerfTable;
  v.storehouse = &tables.storehouseTable;
  v.storehouseCaption = "Glass 4 mm";
  return v;
}

}  // namespace tesselo::testing
