#pragma once
// Banco Rendimento (633): Bradesco's slip (digit, free field, boxes), Pine's records with the bank's
// positions (the code in 14 digits, the fine as a rate with four decimals, a seven-digit sequence,
// the message lines from the second in lines of 80), and Pine's reader with the company code and the
// CNPJ of the file compared, the nosso número in nine positions and one reason code of eight.

#include "banking/banks/bancopine.h"

class RIDOzBancoRendimento : public RIDOzBancoPine {
public:
    explicit RIDOzBancoRendimento(RIDOzBanco *owner);

    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoPine::CodMotivoRejeicaoToDescricao;

protected:
    QString NomeRetorno() const override { return Nome(); }
    void ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &leitura) const override;
    const QList<CampoRetorno> &CamposRetorno() const override;
    void LerNossoNumero(const QString &linha, RIDOzTitulo &t, LeituraRetorno &leitura) const override;
    bool LerCaracteristica(QChar, RIDOzTitulo &) const override { return true; }
    QString EspecieRetorno(int, const QString &atual) const override { return atual; }
    void LerMotivos(const QString &linha, int ocorrencia, RIDOzTitulo &t) const override;
};
