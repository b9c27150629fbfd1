#pragma once

#include <QByteArray>
#include <QString>

class Prompter;

// The Windows-1251 code page of settings files, templates, exchange files and the text
// stored in journals. Characters the code page lacks are replaced by the codec.
namespace Windows1251 {

inline constexpr char codecName[] = "windows-1251";

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);

// Whether the platform's text codecs know the code page: without it every text read
// or written would come out empty. At start-up the program says so and stops.
bool isAvailable(const char *name = codecName);
// False, after telling the user, when the code page is missing.
bool checkAvailable(Prompter &prompter, const char *name = codecName);
QString missingText();

} // namespace Windows1251
