#pragma once
// ABC Brasil (246): the nosso número of 10 with a modulus-10 digit over agency, modality and number,
// the free field of agency, modality and operation, number and digit, the CNAB 400 records of
// Santander's layout with the bank's differences, its own CNAB 240 (P, Q, R, S and Y-52 for the
// invoices; the batch trailer totalling each collection kind) and its CNAB 240 reader.

#include "banking/banks/bancosantander.h"

class RIDOzBancoABCBrasil : public RIDOzBancoSantander {
public:
    explicit RIDOzBancoABCBrasil(RIDOzBanco *owner);

    // The 25 digits of the free field; refused when modality and operation are not ten characters.
    QString CampoLivreABC(const RIDOzTitulo &t) const;
    // The text of a motive as the file writes it, picked by the group of the occurrence's code
    // (entries and refusals, tariffs, liquidations and write-offs); another occurrence gives the
    // motive and " - Outros Motivos", a member without code nothing.
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    // Looked up by number the bank gives no motive texts.
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia, int) const override { return QString(); }

    QString CalcularDigitoVerificador(const RIDOzTitulo &t) const override;
    QString InstrucoesProtesto(const RIDOzTitulo &t) const override { return RIDOzBancoSantander::InstrucoesDoTitulo(t).texto; }
    void GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
};
