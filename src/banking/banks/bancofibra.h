#pragma once
// Banco Fibra (224): Pine's records with the bank's positions (the carteiras 110 as "D" and 121 as
// "6", its species and commands, the guarantor after the invoices), one modulus-10 digit for the
// slot, the box and the barcode, an orientation line on every slip, and Pine's reader with the
// occurrence at 90-91 (109-110 when they are blank) and the agreement code of the header compared.

#include "banking/banks/bancopine.h"

class RIDOzBancoFibra : public RIDOzBancoPine {
public:
    explicit RIDOzBancoFibra(RIDOzBanco *owner);

    // The carteira of the barcode and the box: "D" is 110, "6" is 121.
    static QString CarteiraCodigoBarras(const QString &carteira);

    void EhObrigatorioAgenciaDV() const override {}
    void EhObrigatorioContaDV() const override {}
    QString GerarRegistroHeader240(int numeroRemessa, ExecucaoRemessa &execucao) const override;
    QString RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const override;

protected:
    QString NomeRetorno() const override { return Nome(); }
    void ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &leitura) const override;
    const QList<CampoRetorno> &CamposRetorno() const override;
    bool LerCaracteristica(QChar, RIDOzTitulo &) const override { return true; }
    QString EspecieRetorno(int codigo, const QString &atual) const override;
    int CodigoOcorrencia(const QString &linha) const override;
    void LerMotivos(const QString &linha, int ocorrencia, RIDOzTitulo &t) const override;
};
