#pragma once
// The weighing dialog: reads the scale every 300 ms until the readings agree, F8 sells the item
// as one unit (when allowed), F9 or its button cancels.

#include "shell/balanca.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

class TFrmLerPesoBalanca : public QDialog {
    Q_OBJECT
public:
    // The driver stays the caller's; none: the serial driver.
    explicit TFrmLerPesoBalanca(balanca::Driver* driver = nullptr, QWidget* parent = nullptr);
    ~TFrmLerPesoBalanca() override;

    balanca::Leitura& leitura() { return *leitura_; }
    // One tick of the reading timer (tests call it themselves).
    void tick();
    void converter();
    void cancelar();

    QLineEdit* EdtPeso = nullptr;
    QLabel* LBStatus = nullptr;
    QWidget* PNStatus = nullptr;
    QPushButton* BTNConverter = nullptr;
    QPushButton* BTNCancelar = nullptr;
    QTimer* timer = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void mostrar();

    std::unique_ptr<balanca::Driver> proprio_;
    balanca::Driver* driver_;
    std::unique_ptr<balanca::Leitura> leitura_;
    bool mostrado_ = false;
};

namespace funcoes {
// The weight read (0 when cancelled or on an error); converterUn tells the item is sold as a unit.
Decimal LerPesoBalanca(const QString& modelo, const QString& porta, int baud, int bitsDados, int numeroLeituras,
                        bool& converterUn, const QString& mascara, int casasDecimais, bool permitirConversao,
                        balanca::Driver* driver = nullptr);
}  // namespace funcoes
