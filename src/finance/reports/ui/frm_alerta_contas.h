#pragma once
// The due-accounts alert ("Contas Vencendo"): the payables and receivables halves with their summary
// lines, due lists and the lists of the next days (filled when it opens, 30 days), the bank balances
// and the day's cash. Ticking "Não Mostrar  mais esta Janela ao iniciar" and closing calls
// `naoMostrarMais` (the caller writes the station's setting). "Versão Para Impressão" prints the
// summary lines and the cash, then each list as shown.

#include "finance/reports/alerta_contas.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QSpinBox;
class QTableView;

namespace relatorios_financeiro {

class TFrmAlertaContas : public QWidget {
public:
    TFrmAlertaContas(QSqlDatabase db, std::function<QDate()> hoje = {}, QWidget* parent = nullptr);
    std::function<void()> naoMostrarMais;

    QStringList linhasResumo() const;
    QCheckBox* naoMostrar = nullptr;
    QSpinBox* diasPagar = nullptr;
    QSpinBox* diasReceber = nullptr;
    QLineEdit* total = nullptr;
    QPushButton* imprimir = nullptr;
    relatorios::ModeloGrade pagarVencendo, pagarFuturas, receberVencendo, receberFuturas, bancos;
    // What "Versão Para Impressão" prints: the summaries and the cash, then the lists chained.
    std::unique_ptr<report::Relatorio> relatorio() const;
    void imprimirClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void lerFuturas();
    QSqlDatabase db_;
    QDate hoje_;
    std::vector<QLabel*> resumo_;
    std::vector<std::pair<QString, QLineEdit*>> caixa_;
};

}  // namespace relatorios_financeiro
