#pragma once
// Banco Pine (643) and the banks that write and read its CNAB 400 files: the family's detail record
// (replaced position by position where a member differs), its message, guarantor and invoice records,
// the modulus-10 digit over agency, carteira and nosso número with its free field, and one return
// reader whose beneficiary check, nosso número and motive key each member names.
//
// The reader keeps the file's beneficiary apart (taken over only with LeCedenteRetorno) and refuses
// another bank's, code's or CNPJ's file before any title is handed over. Writers refuse what does not
// fit (nosso número, amounts, day counts, sequences) and a species that is not of two characters.

#include "banking/core/bancoclass.h"

class RIDOzBancoPine : public RIDOzBancoClass {
public:
    explicit RIDOzBancoPine(RIDOzBanco *owner);
    RIDOzBancoPine(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao);

    // The family's header: bank number and name at 77-94 as the member writes them.
    static RegistroCnab Cabecalho400(const QString &nome, const QString &banco, const QString &nomeBanco);
    // The family's detail record (Pine's positions).
    static RegistroCnab Detalhe400(const QString &nome);
    // The lines of a title's message record: from `inicio` of `linhas(t)`, at most `maximo`.
    using LinhasMensagem = FuncaoLeve<QStringList(const RIDOzTitulo &)>;
    // The message record "20" with up to `maximo` lines of 69 positions, written when lines remain.
    static RegistroCnab Mensagem400(const QString &nome, int maximo, LinhasMensagem linhas);
    // Pine's message lines: the title's message, from its second line under instruction 94.
    static QStringList LinhasMensagemPine(const RIDOzTitulo &t);
    // The guarantor record type 5, written when the guarantor has a name.
    static RegistroCnab Avalista400(const QString &nome);
    // The invoice record type 4 with `porRegistro` invoices of 80 positions; written while the title
    // has invoices not yet in a record.
    static RegistroCnab NFe400(const QString &nome, int porRegistro = 3);
    static RegistroCnab Trailer400(const QString &nome);
    // The modulus-10 digit (weights 2, 1 from the right) over agency, carteira and nosso número, the
    // free field agency 4, carteira 3, operação 7, nosso número 10 and digit, the box nosso número
    // "-" digit and agency "/" code.
    static void DeclararQuadro(DeclaracaoBanco &d);
    // The title's characteristic of a return line's position 108.
    static RIDOzCaracTitulo CaracteristicaRetorno(QChar c);

    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoClass::CodMotivoRejeicaoToDescricao;
    void GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;

    // The fields of a title line (Pine's: document, carteira, dates, value and amounts, the amount
    // received as paid plus interest).
    static const QList<CampoRetorno> &CamposRetornoPine();
    // Pine's species of a return code ("OU" for a code it does not list).
    static QString EspecieRetornoPine(int codigo);
    // The command of a title, refused when the bank has no code for it.
    static QString ComandoDoBanco(const ContextoRegistro &c);

protected:
    // The text after the file's name refusing another bank's file.
    virtual QString NomeRetorno() const { return QStringLiteral("Banco Pine"); }
    // The beneficiary code of a return file (Pine: header 27-46).
    virtual QString CodigoCedenteArquivo(const QString &header, const QString &primeiro) const;
    // The file's beneficiary against the configured one: CNPJ/CPF and company code, unless the
    // component takes the file's.
    virtual void ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &leitura) const;
    // The file's number in its header (Pine: 109-113).
    virtual int NumeroArquivoRetorno(const QString &header) const { return LeituraRetorno::Inteiro(QStringView(header).mid(108, 5)); }
    virtual const QList<CampoRetorno> &CamposRetorno() const { return CamposRetornoPine(); }
    // The nosso número of a title line.
    virtual void LerNossoNumero(const QString &linha, RIDOzTitulo &t, LeituraRetorno &leitura) const;
    // The characteristic at 108 into the title; false for a line the bank's layout does not allow
    // (noted and skipped). Pine reads any character, one it does not list as tcDireta.
    virtual bool LerCaracteristica(QChar c, RIDOzTitulo &t) const;
    virtual QString EspecieRetorno(int codigo, const QString &atual) const;
    // The occurrence code of a title line (Pine: 109-110).
    virtual int CodigoOcorrencia(const QString &linha) const { return LeituraRetorno::Inteiro(QStringView(linha).mid(108, 2)); }
    // The motives of a title line (Pine: occurrences 03, 15 and 16, five codes from 378 read as
    // numbers, described by number).
    virtual void LerMotivos(const QString &linha, int ocorrencia, RIDOzTitulo &t) const;
};
