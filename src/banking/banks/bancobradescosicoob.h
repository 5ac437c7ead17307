#pragma once
// A Sicoob cooperative (756) collecting through Bradesco: slips under Bradesco's number (237) on the
// frame it shares with Bic, the eleven positions of its nosso número being the document's year, the
// covenant and the six-digit nosso número; a CNAB 400 remittance in Bradesco's records naming the
// correspondent ("756", "BANCOOB") and a return reader that takes only files carrying 756. Codes are
// Bic's with the bank's differences. CNAB 240 is not built for this bank.

#include "banking/banks/familiabradesco.h"

class RIDOzBancoBradescoSICOOB : public RIDOzBancoFamiliaBradesco {
public:
    explicit RIDOzBancoBradescoSICOOB(RIDOzBanco *owner);

    // The eleven characters: the document date's two-digit year, the covenant zero-filled to 3 (its
    // first 3 when longer) and the nosso número.
    static QString FormataNossoNumero(const RIDOzTitulo &t, const RIDOzCedente &c);
    // The motive's text, or its first two digits and " - Outros Motivos" when its group lists none.
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoFamiliaBradesco::CodMotivoRejeicaoToDescricao;
    // The header (756 at 77-79, beneficiary's agency and account from 101-113), the first detail's
    // CNPJ/CPF, then the family's title lines.
    void LerRetorno400(LeituraRetorno &leitura) const override;

protected:
    QString CarteiraRetorno400(const QString &linha) const override { return linha.mid(107, 1); }
};
