#pragma once
// Bradesco (237): nosso número of 11 digits with its digit over carteira + number (modulus 11,
// weights 2 to 7, remainder 1 "P"), CNAB 400 detail with its message record (444 positions with an
// NF-e key) and CNAB 240 segments P, Q and R; returns through the generic readers, with the PIX data
// of the type-4 records.

#include "banking/core/bancoclass.h"
#include "platform/decimal.h"

class RIDOzBancoBradesco : public RIDOzBancoClass {
public:
    explicit RIDOzBancoBradesco(RIDOzBanco *owner);
    // For the banks that write under Bradesco's number with a declaration of their own.
    RIDOzBancoBradesco(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao);

    // The declaration of the bank, for those that start from it.
    static std::shared_ptr<const DeclaracaoBanco> DeclaracaoBradesco();

    void ValidaNossoNumeroResponsavel(QString &nossoNumero, QString &digito, const RIDOzTitulo &t) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    using RIDOzBancoClass::CodMotivoRejeicaoToDescricao;
    void GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const override;
    void LerRetorno400Transacao4(RIDOzTitulo &t, const QString &linha, LeituraRetorno &leitura) const override;

    // The fine as a percentage of the document (a fine given as an amount converted).
    Decimal ConverterMultaPercentual(const RIDOzTitulo &t) const;

    // The pieces the banks of Bradesco's frame share, declared once here.
    // The nosso-número digit: modulus 11 over carteira + number, weights 2 to 7, remainder 1 "P".
    static RegraDigito RegraDigitoBradesco();
    // The free field: agency 4, carteira 2, nosso número 11, account 7 and "0".
    static QString CampoLivreBradesco(const RIDOzBancoClass &b, const RIDOzTitulo &t);
    // The same with the two digits of carteira, and the four of the agency, given.
    static QString CampoLivreBradesco(const RIDOzBancoClass &b, const RIDOzTitulo &t, const QString &carteira);
    static QString CampoLivreBradesco(const RIDOzBancoClass &b, const RIDOzTitulo &t, const QString &carteira, const QString &agencia);
    // The nosso-número box: carteira, "/", number, "-", digit.
    static QString CampoNossoNumeroBradesco(const RIDOzBancoClass &b, const RIDOzTitulo &t);
    // The nosso número and digit a remittance carries: zeros when the bank issues and none is given.
    static void NossoNumeroResponsavel(const RIDOzBancoClass &b, QString &nossoNumero, QString &digito, const RIDOzTitulo &t);
    static Decimal MultaPercentual(const RIDOzTitulo &t);
    // The CNAB 400 detail (type 1) and message record (type 2) of Bradesco, for the banks whose
    // records are these with some positions of their own.
    static RegistroCnab Detalhe400();
    static RegistroCnab Mensagem400();
    // CNAB 240 segments P, Q and R.
    static QList<RegistroCnab> Segmentos240();
};
