#pragma once
// What a print produced, for the tests: the jobs of the tests' CUPS server with their attributes
// as the server reads them back, and the pages of a PDF as text.
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace testing_support {

struct CupsJob {
    int id = 0;
    // Every attribute of the job, its values as CUPS writes them ("two-sided-long-edge", "2").
    std::map<QString, QString> attributes;
    QString Attribute(const QString& name) const;
};

// Every job the server has had on the queue, printed or not, oldest first.
std::vector<CupsJob> JobsOn(const QString& printer);

// The jobs on the queue after those listed before.
std::vector<CupsJob> NewJobs(const QString& printer, const std::vector<CupsJob>& before);

// Waits (processing events) until the job has finished; gives whether it completed.
bool WaitForJob(int id);

// The text of each page of a PDF file, its words joined by single spaces; an empty list when the
// file cannot be read.
QStringList PdfPageTexts(const QString& file);

} // namespace testing_support
