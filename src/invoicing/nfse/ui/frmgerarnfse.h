#pragma once
// "Gerar NFSe": the selection (period or number range), the target folder, the provider's tax type
// with its Simples adhesion date and the eight service-place values (page "Configurações"), kept in
// the settings group "PS_NFP"; "&Confirmar" runs the generator and reports through the message boxes.

#include "invoicing/nfse/rps.h"

#include <QSqlDatabase>
#include <QWidget>

#include <array>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class TFrmGerarNFse : public QWidget {
    Q_OBJECT
public:
    // cnpjEmitente, aliquotaIss: the emitter's, from the station's fiscal parameters.
    TFrmGerarNFse(QSqlDatabase db, QString cnpjEmitente, Currency aliquotaIss, QWidget* parent = nullptr);

    // The entry form's call for one invoice: the number range with it as both bounds.
    void SelecionarNota(int numero);
    void confirmarClick();

    QRadioButton* PorNumero() const { return numero_; }
    QSpinBox* NumeroInicial() const { return nIni_; }
    QSpinBox* NumeroFinal() const { return nFim_; }
    QLineEdit* Pasta() const { return nomeArq_; }
    QComboBox* TipoTributacao() const { return tipoTrib_; }
    std::array<QLineEdit*, 8>& LocalServico() { return local_; }

private:
    nfse::OpcoesRps opcoes() const;
    void salvarConfiguracoes() const;

    QSqlDatabase db_;
    QString cnpj_;
    Currency aliquota_;
    QTabWidget* paginas_ = nullptr;
    QRadioButton* periodo_ = nullptr;
    QRadioButton* numero_ = nullptr;
    QDateEdit* dataIni_ = nullptr;
    QDateEdit* dataFim_ = nullptr;
    QSpinBox* nIni_ = nullptr;
    QSpinBox* nFim_ = nullptr;
    QLineEdit* nomeArq_ = nullptr;
    QComboBox* tipoTrib_ = nullptr;
    QDateEdit* adesao_ = nullptr;
    std::array<QLineEdit*, 8> local_{};
    QPushButton* confirmar_ = nullptr;
};
