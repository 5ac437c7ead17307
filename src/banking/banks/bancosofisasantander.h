#pragma once
// Banco Sofisa under Santander's number (033, correspondent 637): Santander's barcode over the nosso
// número of twelve digits and its modulus-11 digit, Pine's records with the bank's positions (the
// transmission code, the carteira code 4, 5 or 6, the fine as an amount or a rate of four decimals,
// the protest instruction worked out on copies of the title's), and Pine's reader with the file's
// CNPJ and agency compared and the reasons by the member's table of codes.

#include "banking/banks/bancopine.h"

class RIDOzBancoSofisaSantander : public RIDOzBancoPine {
public:
    explicit RIDOzBancoSofisaSantander(RIDOzBanco *owner);

    // The header (637, "BANCO SOFISA SA", the transmission code at 27-46) and the detail of both
    // Sofisa banks.
    static RegistroCnab Cabecalho400Sofisa(const QString &nome);
    static RegistroCnab Detalhe400Sofisa(const QString &nome);
    // The carteira code of the detail: 101 is 4, 102 is 5, 201 is 6, any other number as it is.
    static QString CodigoCarteira(const RIDOzTitulo &t);
    // The two instructions the detail writes: "06" put in the first empty one (else the second)
    // when a protest date follows the due date and neither is "06"; the title keeps its own.
    static QStringList Instrucoes(const RIDOzTitulo &t);

    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    using RIDOzBancoPine::CodMotivoRejeicaoToDescricao;
    QString GerarRegistroHeader240(int numeroRemessa, ExecucaoRemessa &execucao) const override;
    QString RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;

protected:
    QString NomeRetorno() const override { return Nome(); }
    void ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &leitura) const override;
    int NumeroArquivoRetorno(const QString &) const override { return 0; }
    const QList<CampoRetorno> &CamposRetorno() const override;
    void LerNossoNumero(const QString &linha, RIDOzTitulo &t, LeituraRetorno &leitura) const override;
    bool LerCaracteristica(QChar, RIDOzTitulo &) const override { return true; }
    QString EspecieRetorno(int codigo, const QString &atual) const override;
    void LerMotivos(const QString &linha, int ocorrencia, RIDOzTitulo &t) const override;
};
