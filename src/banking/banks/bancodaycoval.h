#pragma once
// Banco Daycoval (707): Pine's records with the bank's positions (the nosso número in eight digits,
// the variant of the batch layout version at 71-83 and 108, each invoice in a record of its own, the
// protest days at 392-393), Itaú's carteiras for the modulus-10 digit, its file name, and Pine's reader
// with the company code of the header and the nosso número at 63 (86 when read complete).
//
// The detail has no fields for a fine, interest, IOF or abatement: a title carrying one is refused
// rather than sent without it.

#include "banking/banks/bancopine.h"

class RIDOzBancoDaycoval : public RIDOzBancoPine {
public:
    explicit RIDOzBancoDaycoval(RIDOzBanco *owner);

    // The carteiras whose digit is computed over carteira and nosso número alone.
    static bool CarteiraSemAgencia(const QString &carteira);

    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia, int) const override { return {}; }
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia, const QString &) const override { return {}; }
    QString CalcularNomeArquivoRemessa() const override;

protected:
    QString NomeRetorno() const override { return Nome(); }
    void ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &leitura) const override;
    const QList<CampoRetorno> &CamposRetorno() const override;
    void LerNossoNumero(const QString &linha, RIDOzTitulo &t, LeituraRetorno &leitura) const override;
    bool LerCaracteristica(QChar c, RIDOzTitulo &t) const override;
    QString EspecieRetorno(int codigo, const QString &atual) const override { return codigo > 0 ? QString::number(codigo).rightJustified(2, u'0') : atual; }
    void LerMotivos(const QString &linha, int ocorrencia, RIDOzTitulo &t) const override;
};
