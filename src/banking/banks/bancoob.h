#pragma once
// Sicoob (756): nosso número digit over fixed weights, the whole barcode with carteira and
// instalment, the CNAB 400 and CNAB 240 remittances and their return readers.

#include "banking/core/bancoclass.h"

class RIDOzBancoob : public RIDOzBancoClass {
public:
    explicit RIDOzBancoob(RIDOzBanco *owner);

    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    void GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
};
