#pragma once
// Banco do Brasil (001), also in its API and web-service modes: the width of the title's number by
// convênio and carteira, the full nosso número (convênio and sequence) with its modulus-11 digit
// ("X" for 10), the free field of each convênio, CNAB 240 (P, Q, R and S for e-mail delivery) and
// CNAB 400 (detail by convênio class, fine record) remittances, and both return readers.

#include "banking/core/bancoclass.h"

#include <functional>

class RIDOzBancoBrasil : public RIDOzBancoClass {
public:
    explicit RIDOzBancoBrasil(RIDOzBanco *owner);
    // For the banks that issue Banco do Brasil's slips under a declaration of their own.
    RIDOzBancoBrasil(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao);

    // The declaration of the bank, for those that start from it.
    static std::shared_ptr<const DeclaracaoBanco> DeclaracaoBrasil();

    // The API mode prefixes the full nosso número with "000" and asks for no check digits.
    bool ModoAPI() const;
    // The full nosso número of a title as the barcode and the files carry it.
    QString FormataNossoNumero(const RIDOzTitulo &t) const;
    // The width of the title's sequence under a convênio and carteira.
    int LarguraNossoNumero(const QString &convenio, const QString &carteira, const QString &nossoNumero) const;

    void EhObrigatorioAgenciaDV() const override;
    void EhObrigatorioContaDV() const override;
    int CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero,
                                     const QString &convenio) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    QString DefineNossoNumeroRetorno(const QString &linha, const LeituraRetorno &leitura) const override;
    void DefineRejeicaoComplementoRetorno(const QString &linha, RIDOzTitulo &t) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
    // The convênio the titles of a CNAB 240 return are read by: the file's with LeCedenteRetorno.
    QString ConvenioDoRetorno240(const LeituraRetorno &leitura) const;

    // Banco do Brasil's CNAB 400 return in its two convênio forms (of up to six digits, detail "1"; of
    // seven or more, "7" and "1"), for the banks whose returns are these: the header (agency, account,
    // the file's convênio at 41-46 or else 150-156, number and date) checked against the beneficiary,
    // the details' fields, occurrence, liquidation and motive; the nosso número each bank reads.
    struct FormasConvenio400 {
        // Form "6" also reads the motive of occurrences 85 and above.
        bool motivosAcima85 = false;
        // The nosso número of a detail into the title, by the form and the convênio the file is read by.
        std::function<void(RIDOzTitulo &t, const QString &linha, bool sete, const QString &convenio)> nossoNumero;
    };
    static void LerRetornoConvenio400(const RIDOzBancoClass &banco, LeituraRetorno &leitura, const FormasConvenio400 &formas);
    // The fields of a detail of either form (seu número, values, dates, expenses and carteira).
    static QList<CampoRetorno> CamposConvenio400(bool sete);
};
