#pragma once
// Banco Industrial do Brasil (604): Banco Original's digit, boxes, occurrences and reasons; its own
// carteiras (110 and 121), commands and species, the guarantor in the detail and in a record of type
// 5, Pine's invoice records, and Pine's reader with the beneficiary code of the first title line.

#include "banking/banks/bancooriginal.h"

class RIDOzBancoIndustrialBrasil : public RIDOzBancoOriginal {
public:
    explicit RIDOzBancoIndustrialBrasil(RIDOzBanco *owner);

    // The carteira of the free field: "D" and "4" are 110, "6" is 121.
    static QString CarteiraCodigoBarras(const QString &carteira);

protected:
    QString CodigoCedenteArquivo(const QString &header, const QString &primeiro) const override;
    void ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &leitura) const override;
    const QList<CampoRetorno> &CamposRetorno() const override;
    QString EspecieRetorno(int codigo, const QString &atual) const override;
};
