#pragma once

#include <QString>

// A value a layout asked for could not be worked out; `text` says why, in Russian.
struct PrintValueError {
    QString text;
    bool missing = false;   // nothing chosen or filled in: "не выбрана ...", "не заполнена ..."
};
