#pragma once
// "Status Operacional do SAT": asks the station's SAT device for its status when created (through
// the given query, which runs the configured component on its worker) and lists the answer's lines;
// a device that cannot answer shows the component's error in the memo.

#include "fiscal/sat/satconfig.h"

#include <QWidget>

#include <functional>

class QPlainTextEdit;

class TFrmConsultaStatusSAT : public QWidget {
    Q_OBJECT
public:
    // consultar: the device's status, or throws the component's error.
    explicit TFrmConsultaStatusSAT(std::function<RIDOzSATStatus()> consultar, QWidget* parent = nullptr);
    QPlainTextEdit* Log() const { return mLog_; }

private:
    QPlainTextEdit* mLog_ = nullptr;
};
