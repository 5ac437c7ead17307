#pragma once
// The certificate picker: the certificates offered, searched and filtered in a grid; Confirm or a
// double click chooses the row.

#include "shell/certificados.h"

#include <QDialog>

class QLineEdit;
class QStandardItemModel;
class TGrade;

class TFrmSelecionarCertificado : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSelecionarCertificado(QWidget* parent = nullptr);
    ~TFrmSelecionarCertificado() override;

    void preencher(const std::vector<CertificadoDisponivel>& certificados);
    // The serial number of the current row ("" when none).
    QString serieEscolhida() const;

    TGrade* grade = nullptr;
    QLineEdit* pesquisa = nullptr;
    QStandardItemModel* modelo = nullptr;

protected:
    void done(int r) override;
};

namespace funcoes {
// Clears the serial, offers the source's certificates that have a CNPJ and are valid after today,
// and gives back the chosen one's serial number (empty when cancelled).
void BuscarCertificadoDigital(const FonteCertificados& fonte, QString& numeroSerie);
}
