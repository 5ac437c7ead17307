#pragma once
// Caixa Econômica Federal (104) on its older SICOB charging: carteiras "CS", "CR", "SR" and "DE", a
// nosso número of 10 (15 for the electronic "SR" of convênio 870) with its modulus-11 digit, the
// beneficiary code of operation and account with its own digit, the barcode built whole, and the
// CNAB 240 (P, Q, R) and CNAB 400 files. The beneficiary's digits come from the beneficiary alone, so
// no record needs a title of the list to be written.

#include "banking/core/bancoclass.h"

class RIDOzCaixaEconomicaSICOB : public RIDOzBancoClass {
public:
    explicit RIDOzCaixaEconomicaSICOB(RIDOzBanco *owner);

    // 11 "CS", 12 "CR", 14 "SR", 41 "DE"; any other text 11.
    static int RetornaCodCarteira(const QString &carteira);
    // The carteira text of a code read back (11, 12, 14, 41); empty for another code.
    static QString CarteiraDoCodigo(int codigo);
    // True for the electronic registered charging: convênio 870 and an electronic carteira type.
    bool CobrancaEletronica() const;
    // The nosso número as the bank formats it: 10 characters, or "8" and 14 digits electronically.
    QString FormataNossoNumero(const RIDOzTitulo &t) const;
    // The beneficiary code as its 11 digits (operation and account), refused when longer.
    QString Codigo11() const;
    QString Operacao3() const { return Codigo11().left(3); }
    QString Conta8() const { return Codigo11().right(8); }
    // The beneficiary's modulus-11 digit over agency and code, or over the account alone.
    QString CalcularDVCedente(bool comAgencia) const;
    // The agency/account digit: the agency as stored and the account in 8 (`oito`) or 12 digits.
    QString CalcularDVAgCD(bool oito) const;

    // The 25 digits after bank, currency, factor and value: the number, agency and code, or the
    // electronic form (the code's last five, agency, "87" and the number's fourteen).
    QString CampoLivre(const RIDOzTitulo &t) const;

    void EhObrigatorioAgenciaDV() const override {}
    int CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero, const QString &convenio) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
};
