#pragma once
// HSBC (399): the CSB and CNR products, their nosso-número digits, the Julian due date and the
// barcode, the CNAB 400 remittance and the CNAB 400 and 240 return readers.

#include "banking/core/bancoclass.h"

class RIDOzBancoHSBC : public RIDOzBancoClass {
public:
    explicit RIDOzBancoHSBC(RIDOzBanco *owner);

    // Day of the year in three digits and the year's last digit; "0000" for no date.
    static QString DataToJuliano(TDateTime data);
    static bool EhCSB(const QString &carteira);
    static bool EhCNR(const QString &carteira);
    QString CalcularDigitoVerificador(const RIDOzTitulo &t) const override;
    int CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero, const QString &convenio) const override;
    QString MontarCodigoBarras(const RIDOzTitulo &t) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
};
