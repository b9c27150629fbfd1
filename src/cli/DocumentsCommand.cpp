// gradix-cli documents: the documents the program prints, so scripts can find a kind by name.
#include "cli/CliCommand.h"

#include "printing/DocumentKinds.h"

int runDocuments(const QStringList &args, CliIo &io)
{
    if (!args.isEmpty()) {
        io.err << "Использование: gradix-cli documents\n";
        return 2;
    }
    // What `gradix-cli print` takes: the per-graduate documents and the two journal-wide ones.
    for (int number = 1; number <= DocumentKinds::LastNumber; ++number)
        if (DocumentKinds::isPerGraduate(number) || number == DocumentKinds::RegisterBook ||
            number == DocumentKinds::GraduateList)
            io.out << number << '\t' << DocumentKinds::DocumentName(number) << '\n';
    return 0;
}
