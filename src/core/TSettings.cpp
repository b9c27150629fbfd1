#include "core/TSettings.h"

#include "core/IniFile.h"
#include "core/InstallFolder.h"

#include "core/Windows1251.h"

#include <QSet>

#include <algorithm>


namespace {
// True when `key` was not yet in `set`.
bool insertNew(QSet<QString> &set, const QString &key)
{
    const auto before = set.size();
    set.insert(key);
    return set.size() != before;
}

QString nameOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq);
}
} // namespace

QString TSettings::name(int i) const
{
    return nameOf(lines_.at(i));
}

QString TSettings::value(int i) const
{
    const QString &l = lines_.at(i);
    const qsizetype eq = l.indexOf(u'=');
    return eq < 0 ? QString() : l.mid(eq + 1);
}

int TSettings::indexOfName(const QString &name) const
{
    // A line is named `name` when its first "=" follows text equal to it. Cards are
    // looked up hundreds of times each, so the "=" right after is checked first rather
    // than every line searched for its first "=".
    if (name.contains(u'='))
        return -1;
    const qsizetype n = name.size();
    for (int i = 0; i < lines_.size(); ++i) {
        const QString &l = lines_.at(i);
        if (l.size() > n && l.at(n) == u'=' && QStringView(l).left(n).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TSettings::GetValue(const QString &name) const
{
    const int i = indexOfName(name);
    return i < 0 ? QString() : value(i);
}

void TSettings::SetValue(const QString &name, const QString &value)
{
    const int i = indexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            lines_.removeAt(i);
        return;
    }
    if (i >= 0)
        lines_[i] = nameOf(lines_.at(i)) + u'=' + value;
    else
        lines_.append(name + u'=' + value);
}

void TSettings::AddLine(const QString &text)
{
    lines_.append(text);
}

void TSettings::LoadSection(const QString &fileName, const QString &section)
{
    fillFrom(IniFile::readSection(InstallFolder::resolve(fileName), section));
}

void TSettings::ReadSection(const QByteArray &content, const QString &section)
{
    fillFrom(IniFile::parseSection(content, section));
}

void TSettings::fillFrom(const QList<std::pair<QString, QString>> &keys)
{
    Clear();
    QSet<QString> seen; // the first occurrence of a key counts
    for (const auto &[key, value] : keys) {
        if (key.isEmpty() || !insertNew(seen, key.toCaseFolded()))
            continue;
        SetValue(key, DecodeValue(value));
    }
}

bool TSettings::SaveSection(const QString &fileName, const QString &section) const
{
    QList<std::pair<QString, QString>> keys;
    for (int i = 0; i < lines_.size(); ++i) {
        if (lines_.at(i).contains(u'='))
            keys.append({name(i), EncodeValue(value(i))});
    }
    return IniFile::writeKeys(InstallFolder::resolve(fileName), section, keys);
}

QString TSettings::EncodeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c.unicode() < 32 || c == u'#')
            out += u'#' + QString::number(c.unicode()).rightJustified(3, u'0');
        else
            out += c;
    }
    return out;
}

QString TSettings::DecodeValue(const QString &text)
{
    if (!text.contains(u'#'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'#') {
            const QStringView digits = QStringView(text).mid(i + 1, 3);
            const bool threeDigits = digits.size() == 3
                && std::all_of(digits.begin(), digits.end(),
                               [](QChar d) { return d >= u'0' && d <= u'9'; });
            const int code = threeDigits ? digits.toInt() : 256;
            if (code < 256) {
                // A code names a character of the files' code page.
                out += Windows1251::decode(QByteArray(1, char(code)));
                i += 3;
                continue;
            }
        }
        // A "#" without three digits (the writer never makes one) stays as it is.
        out += c;
    }
    return out;
}
