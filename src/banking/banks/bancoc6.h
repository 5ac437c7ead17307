#pragma once
// C6 Bank (336): CNAB 400 with a detail of 710 positions (the usual 400 and an extension with the
// beneficiary, the payer's e-mail, the second and third discounts and the divergent-payment terms)
// and a message record for the text past the detail's 30 characters, both worked out from the title
// without changing it; the base digit of modulus 11 (weights 2 to 7, 1 gives "P") over carteira and
// nosso número; and Pine's reader with the beneficiary code of the first title line compared.

#include "banking/banks/bancopine.h"

class RIDOzBancoC6 : public RIDOzBancoPine {
public:
    explicit RIDOzBancoC6(RIDOzBanco *owner);
    RIDOzBancoC6(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao);

    // The header (the bank's number at 77-79), the detail of 710 positions and the message record,
    // under the member's names.
    static RegistroCnab Cabecalho400C6(const QString &nome);
    static RegistroCnab Detalhe710(const QString &nome);
    static RegistroCnab Mensagem400C6(const QString &nome);
    // The title's message lines trimmed and joined by one blank.
    static QString TextoMensagem(const RIDOzTitulo &t);
    // The fine as a percentage: a fixed amount over the title's value (0 for a value of 0).
    static Decimal ConverterMultaPercentual(const RIDOzTitulo &t);
    static QString ConverterTipoPagamento(TTipo_Pagamento tipo);
    // The modulus-11 digit (weights 2 to 7, remainder 1 "P", 0 "0") over carteira and nosso número.
    static void DeclararDigito(DeclaracaoBanco &d);
    // A reason of four digits: the member's own list, then the list by code alone.
    static QString MotivoC6(const RIDOzBancoClass &banco, RIDOzTipoOcorrencia tipo, int codigo);

    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoPine::CodMotivoRejeicaoToDescricao;
    QString GerarRegistroHeader240(int numeroRemessa, ExecucaoRemessa &execucao) const override;
    QString RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;

protected:
    QString NomeRetorno() const override { return Nome(); }
    QString CodigoCedenteArquivo(const QString &header, const QString &primeiro) const override;
    void ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &leitura) const override;
    int NumeroArquivoRetorno(const QString &) const override { return 0; }
    const QList<CampoRetorno> &CamposRetorno() const override;
    bool LerCaracteristica(QChar c, RIDOzTitulo &t) const override;
    QString EspecieRetorno(int codigo, const QString &atual) const override;
    void LerMotivos(const QString &linha, int ocorrencia, RIDOzTitulo &t) const override;
};
