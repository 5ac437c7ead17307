#pragma once
// Banco Original (212): Pine's records with the bank's own positions (the agreement code, the fine
// in cents or as a rate, the protest instruction and days, the payer without accents, the message
// record from the title's informative lines), the registration as its only command, and Pine's reader
// with the CNPJ and the operação of the file compared and motives read as text codes.

#include "banking/banks/bancopine.h"

class RIDOzBancoOriginal : public RIDOzBancoPine {
public:
    explicit RIDOzBancoOriginal(RIDOzBanco *owner);
    RIDOzBancoOriginal(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao);

    // "090", agency 4, its digit and the operação 7.
    static QString Convenio(const RIDOzCedente &c);
    // The protest days of a title: its own count, else the days from due date to protest date.
    static int DiasProtesto(const RIDOzTitulo &t);
    // Original's detail positions over Pine's record; `taxaX10000` writes a rate with four decimals.
    static QList<CampoRegistro> CamposDetalhe(bool taxaX10000);
    // The free field and boxes of the bank and those it shares with Banco Industrial.
    static void DeclararQuadroOriginal(DeclaracaoBanco &d);

    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    using RIDOzBancoPine::CodMotivoRejeicaoToDescricao;
    // The text of the member's own code; "Outras ocorrências" for a member the bank does not list.
    QString TipoOcorrenciaToDescricao(RIDOzTipoOcorrencia tipo) const override;
    QString MontarCodigoBarras(const RIDOzTitulo &t) const override;

protected:
    QString NomeRetorno() const override { return Nome(); }
    QString CodigoCedenteArquivo(const QString &header, const QString &primeiro) const override;
    void ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &leitura) const override;
    const QList<CampoRetorno> &CamposRetorno() const override;
    bool LerCaracteristica(QChar c, RIDOzTitulo &t) const override;
    QString EspecieRetorno(int codigo, const QString &atual) const override;
    void LerMotivos(const QString &linha, int ocorrencia, RIDOzTitulo &t) const override;
};
