#pragma once
// Pefisa (174): C6 Bank's records with the bank's positions (the transmission code, the nosso número
// with its digit at 63-74, its species and acceptance, no message text in the detail, message lines
// from the second), accents removed before upper-casing, C6's digit and reason lists (a code in
// neither without text), and the Bradesco family's title lines after its own header: the account
// with its digit at 27-38 against the transmission code and the account, the CNPJ compared.

#include "banking/banks/familiabradesco.h"

class RIDOzBancoPefisa : public RIDOzBancoFamiliaBradesco {
public:
    explicit RIDOzBancoPefisa(RIDOzBanco *owner);

    void EhObrigatorioAgenciaDV() const override {}
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoFamiliaBradesco::CodMotivoRejeicaoToDescricao;
    void GerarRegistroHeader400(int numeroRemessa, ExecucaoRemessa &execucao) const override;
    void GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const override;
    QString GerarRegistroHeader240(int numeroRemessa, ExecucaoRemessa &execucao) const override;
    QString RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;

protected:
    const QList<CampoRetorno> &CamposTitulo400() const override;
};
