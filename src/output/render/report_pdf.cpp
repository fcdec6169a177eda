/*
 * Writes the report into a QPdfWriter at 300 dpi, aimed at a TemporaryOutput's temporary path, and
 * paints it with paintPages. Only after that does it commit, renaming the file onto the target.
 */
#include "output/render/report_pdf.h"

#include <QPdfWriter>

#include "output/render/paged_output.h"
#include "output/render/temporary_output.h"

namespace tesselo {

ReportWriteResult writeReportPdf(const ReportDocument& document, const std::filesystem::path& file) {
  TemporaryOutput output(file);
  {
    QPdfWriter writer(QString::fromStdString(output.temporaryPath().string()));
    writer.setResolution(300);
    writer.setTitle(QString::fromStdString(document.title));
    writer.setCreator(QStringLiteral("Tesselo 3"));
    // The inner scope destroys the writer before commit checks and renames the file. On failure
    // the TemporaryOutput destructor deletes the temporary file.
    if (!paintPages(writer, document)) return {false, "cannot write " + file.string()};
  }
  return output.commit();
}

}  // namespace tesselo
