#pragma once
// Cecred (085): the nosso número of account and sequence with its descending-weight digit, and the
// barcode, the CNAB 240 and 400 remittances and their return readers.

#include "banking/core/bancoclass.h"

class RIDOzBancoCecred : public RIDOzBancoClass {
public:
    explicit RIDOzBancoCecred(RIDOzBanco *owner);

    // Eight digits of account and digit, nine of the title's sequence; values that do not fit are
    // refused instead of being cut.
    QString FormataNossoNumero(const RIDOzTitulo &t) const;
    QString DefineCodigoProtesto(const RIDOzTitulo &t) const override;
    void EhObrigatorioContaDV() const override;
    QString CalcularDigitoVerificador(const RIDOzTitulo &t) const override;
    int CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero, const QString &convenio) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
};
