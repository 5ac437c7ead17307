#pragma once
// Banrisul (041): the ASBACE pair of digits on the nosso número and the free field, the boxes of
// the two layout versions, the CNAB 400 and 240 remittances and their return readers.

#include "banking/core/bancoclass.h"

class RIDOzBanrisul : public RIDOzBancoClass {
public:
    explicit RIDOzBanrisul(RIDOzBanco *owner);

    void EhObrigatorioAgenciaDV() const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;

    // Layout version 103 or more (set by the application after selecting the bank).
    bool VersaoAcima102() const { return Perfil().LayoutVersaoArquivo > 102; }
};
