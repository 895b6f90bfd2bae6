/*
 * Reads back what a print left behind, either from a CUPS server over IPP or from a PDF through
 * the pdftotext program. JobsOn, NewJobs and WaitForJob share one query, Jobs, which turns the
 * response into CupsJob values sorted by id. A test lists the queue with JobsOn before printing,
 * gives that list to NewJobs afterwards, and passes an id it finds there to WaitForJob.
 */
#include "PrintedOutput.h"

#include "TestSupport.h"

#include <QProcess>
#include <cups/cups.h>

#include <algorithm>

namespace testing_support {

namespace {

// A jobId of 0 asks for the list of jobs on printerUri, any other value for that one job. No
// response gives an empty list, which a caller cannot tell from an empty queue.
std::vector<CupsJob> Jobs(const char* printerUri, int jobId)
{
    ipp_t* request = ippNewRequest(jobId ? IPP_OP_GET_JOB_ATTRIBUTES : IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    if (jobId)
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    else
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    // The job's owner sees its private values too, the job's name among them.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    std::vector<CupsJob> jobs;
    if (!response)
        return jobs;
    // A job is added at its first job attribute, not at the separator, so a separator that no job
    // attribute follows leaves no empty entry.
    bool next = true;
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        if (!ippGetName(a)) { // the separator between two jobs
            next = true;
            continue;
        }
        if (ippGetGroupTag(a) != IPP_TAG_JOB)
            continue;
        if (next)
            jobs.emplace_back();
        next = false;
        const QString name = QString::fromUtf8(ippGetName(a));
        char value[4096];
        ippAttributeString(a, value, sizeof value);
        jobs.back().attributes[name] = QString::fromUtf8(value);
        if (name == QLatin1String("job-id"))
            jobs.back().id = ippGetInteger(a, 0);
    }
    // cupsDoRequest has already freed the request, so the response is what remains to free.
    ippDelete(response);
    // NewJobs takes the highest id from the back of such a list, so the order matters.
    std::sort(jobs.begin(), jobs.end(), [](const CupsJob& a, const CupsJob& b) { return a.id < b.id; });
    return jobs;
}

} // namespace

QString CupsJob::Attribute(const QString& name) const
{
    const auto it = attributes.find(name);
    return it == attributes.end() ? QString() : it->second;
}

std::vector<CupsJob> JobsOn(const QString& printer)
{
    const QByteArray uri = "ipp://localhost/printers/" + printer.toUtf8();
    return Jobs(uri.constData(), 0);
}

std::vector<CupsJob> NewJobs(const QString& printer, const std::vector<CupsJob>& before)
{
    // If the earlier list ended with job 5, jobs 6 and up are kept. An empty one gives 0, below
    // every job id, and keeps them all.
    const int last = before.empty() ? 0 : before.back().id;
    std::vector<CupsJob> jobs = JobsOn(printer);
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [last](const CupsJob& j) { return j.id <= last; }), jobs.end());
    return jobs;
}

bool WaitForJob(int id)
{
    // Holds what the last poll saw, so a job still unfinished when the wait ends gives false, as
    // do aborted and canceled.
    QString state;
    WaitFor(
        [&] {
            const std::vector<CupsJob> job = Jobs("ipp://localhost/", id);
            state = job.empty() ? QString() : job.front().Attribute(QStringLiteral("job-state"));
            return state == QLatin1String("completed") || state == QLatin1String("aborted")
                || state == QLatin1String("canceled");
        },
        60000);
    return state == QLatin1String("completed");
}

QStringList PdfPageTexts(const QString& file)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { file, QStringLiteral("-") });
    if (!text.waitForFinished(30000) || text.exitCode() != 0)
        return {};
    // "a\fb\f" splits into "a", "b" and "". One blank entry at most is dropped, so blank pages
    // further up keep their place.
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast(); // after the last page's form feed
    for (QString& p : pages)
        p = p.simplified();
    return pages;
}

} // namespace testing_support
