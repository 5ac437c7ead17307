#pragma once
// The banks that write on Bradesco's frame (Uniprime, Sisprime, the Cresols, MoneyPlus, Alfa, BTG):
// Bradesco's nosso-número digit, free field and box, its CNAB 400 records with some positions of their
// own, and one CNAB 400 reader of the family. A bank of the family says where it differs: the
// beneficiary code its return header must carry, the agency's position in the first detail and how a
// motive code is read; everything else is its declaration.
//
// The reader keeps the file's beneficiary apart (taken over only with LeCedenteRetorno) and refuses
// another bank's, agency's, account's or code's file before any title is handed over; a detail whose
// occurrence or motives are not codes of the bank is noted and skipped.

#include "banking/core/bancoclass.h"

class RIDOzBancoFamiliaBradesco : public RIDOzBancoClass {
public:
    RIDOzBancoFamiliaBradesco(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao);

    // Declares Bradesco's digit, free field and nosso-número box.
    static void DeclararQuadro(DeclaracaoBanco &d);
    // Bradesco's frame over eleven positions the bank fills in place of the nosso número (Bic,
    // Bradesco for Sicoob): the digit over a prefix (the carteira, or the bank's fixed text) and the
    // eleven, the free field agency 4, the carteira (as held, or as `carteira` writes it), the eleven,
    // account 7, "0", the box carteira "/" the eleven "-" digit (or the eleven and the digit alone),
    // the beneficiary box agency "-" digit "/" account "-" digit.
    struct QuadroOnze {
        ProvedorTexto onze;
        ProvedorTexto carteira;        // the free field's carteira; empty: as held
        QString prefixoDigito;         // before the eleven in the digit's text; empty: the carteira as held
        bool caixaComCarteira = true;  // false: the box is the eleven followed by the digit
    };
    static void DeclararQuadroOnze(DeclaracaoBanco &d, QuadroOnze quadro);
    // Declares the species by the bank's own table alone and the protest field of Uniprime's records
    // ("06" and the days, "9999" for command 31, else the two instructions).
    static void DeclararInstrucoes(DeclaracaoBanco &d);
    // Bradesco's CNAB 400 header (the generic one with "MX" at 109-110) and trailer.
    static RegistroCnab Cabecalho400(const QString &nome);
    // Bradesco's CNAB 400 detail with the family's own positions: blanks at 2-20, the account digit
    // as given, the payer's address with district, city and state, no payer message.
    static RegistroCnab Detalhe400(const QString &nome);
    // Bradesco's message record with blanks at 322-366 (zeros at 322-359 where the discounts are
    // `zerados`) and the account digit as given.
    static RegistroCnab Mensagem400(const QString &nome, bool zerados = false);
    // The species by the bank's own table alone, else as given.
    static QString EspecieDoBanco(const RIDOzBancoClass &b, const RIDOzTitulo &t);
    static QString EspecieDoBanco(const RIDOzBancoClass &b, const QString &especie);
    // The payer's district (20), city (38) and state (2) at 335-394 of a CNAB 400 detail.
    static QList<CampoRegistro> PagadorSeparado400();
    // Bradesco's CNAB 240 segment R under the bank's own number, the fine written as the rate its code
    // says (a fine held as an amount converted) and blanks from 90 to 199.
    static RegistroCnab SegmentoR240(const QString &nome);
    // Positions 1 to 8 of a CNAB 240 detail segment: the bank's number, lot 1, record 3.
    static QList<CampoRegistro> BancoLoteSegmento240();
    // The fields of a CNAB 400 title line the family reads.
    static const QList<CampoRetorno> &CamposRetorno400();

    void ValidaNossoNumeroResponsavel(QString &nossoNumero, QString &digito, const RIDOzTitulo &t) const override;
    // "NN - Outros Motivos" for a code its group does not list.
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    // A numeric code as the integer one; any other has no description.
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;

protected:
    // The beneficiary code the return header (27-46) must carry: `CodigoCedente` zero-filled to 20.
    virtual QString CodigoEmpresaRetorno() const;
    // Position (1-based) and width of the agency in the first detail of a return.
    virtual int PosicaoAgenciaRetorno() const { return 26; }
    virtual int LarguraAgenciaRetorno() const { return Perfil().TamanhoAgencia; }
    // The motive of a CNAB 400 return as a code of the bank: a number (blank is 0); false for a code
    // that is not one, which skips the line.
    virtual bool MotivoValido(const QString &codigo) const;
    // Adds one motive (code and its text) of a CNAB 400 detail.
    virtual void AdicionarMotivo(RIDOzTitulo &t, const QString &codigo) const;
    // The fields of a CNAB 400 title line the bank reads (the family's).
    virtual const QList<CampoRetorno> &CamposTitulo400() const { return CamposRetorno400(); }
    // The carteira of a CNAB 400 title line (22-24).
    virtual QString CarteiraRetorno400(const QString &linha) const { return linha.mid(21, 3); }
    // The title lines of a CNAB 400 return, once its header is read: each line "1" a title with its
    // occurrence, fields, nosso número, carteira and motives; a line whose occurrence or motives are
    // not codes of the bank is noted and skipped.
    void LerTitulos400(LeituraRetorno &leitura) const;
};
