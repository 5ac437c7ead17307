#pragma once
// Banco Inter (077): CNAB 400 only, with its own header, detail, trailer and reader, its barcode of
// agency, carteira, beneficiary code and an eleven-digit nosso número, and its remittance file name
// CI400_001_<number>.rem.

#include "banking/core/bancoclass.h"

class RIDOzBancoInter : public RIDOzBancoClass {
public:
    explicit RIDOzBancoInter(RIDOzBanco *owner);

    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    // The bank issues the nosso número with 11 digits, its check digit the last: a number typed with
    // fewer is refused (this bank's digit rule is not the slip's to guess).
    QString CompletarNossoNumero(const QString &digitos) const override;
    QString MontarCodigoBarras(const RIDOzTitulo &t) const override;
    QString GerarRegistroHeader240(int numeroRemessa, ExecucaoRemessa &execucao) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
    QString CalcularNomeArquivoRemessa() const override;
    QString RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const override;
    bool GuardaNomeArquivoRemessa() const override;
};
