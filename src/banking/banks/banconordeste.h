#pragma once
// Banco do Nordeste (004): nosso número digit, barcode, CNAB 400 remittance and the return reader
// whose rejection motives are flags by column.

#include "banking/core/bancoclass.h"

class RIDOzBancoNordeste : public RIDOzBancoClass {
public:
    explicit RIDOzBancoNordeste(RIDOzBanco *owner);

    static QString CarteiraToTipoOperacao(const QString &carteira);
    // The text of the motive flagged at position `coluna` (280 to 356) of a return detail.
    QString MotivoRejeicaoColuna(int coluna) const;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
};
