#pragma once

class Report;
class TSettings;

// What every preparation starts with: a fresh card, and the reverse-side list bands
// shown or hidden by the settings "KursOborot", "GosOborot" and "PractOborot".
class ReverseSideBands {
public:
    // The report's begin-document handler. The layout file is not written.
    static void frxReport1BeginDoc(Report &report, const TSettings &settings);
};
