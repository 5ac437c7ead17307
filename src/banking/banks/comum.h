#pragma once
// Pieces several bank declarations share.

#include "banking/core/bancoclass.h"
#include "platform/decimal.h"
#include "platform/funcaoleve.h"

#include <functional>

// A value of a title the record cannot hold, refused naming the title.
ERegistroCnab RecusaTitulo(const ContextoRegistro &c, const QString &texto);

// A CNAB 240 line selector: batch headers and trailers skipped, the title's segment starts a title,
// the listed complement segments fill it, any other segment is unknown (noted and skipped, never read
// as a complement).
SeletorLinha SeletorSegmentos(const QString &titulo, const QString &complementos);

class LeituraRetorno;
class RIDOzTitulo;

// The bank number of a return header (positions `inicio`, 3 digits) against the numbers the bank's
// returns may carry (the read's `BancosAceitos`), with the message of the generic readers.
void ConferirBancoDoArquivo(const RIDOzBancoClass &banco, const LeituraRetorno &leitura, int inicio);
// The occurrence of a return detail through the bank's table, noted when the table lacks the code.
void DefinirOcorrenciaLida(const RIDOzBancoClass &banco, int codigo, RIDOzTitulo &t, LeituraRetorno &leitura);
// The amount of a percentage field: the value times 100, rounded.
QString PercentualX100(const Decimal &percentual);
class TabelaCodigos;
// A motive text of a table whose fallback texts carry "%1" for the motive in two digits.
QString DescricaoMotivo(const TabelaCodigos &tabela, RIDOzTipoOcorrencia tipo, int codigo, int digitos = 2);

// The header of a CNAB 400 return: reading starts at the first detail, the bank at 77-79 (refused
// with the generic message) and the beneficiary's name (47-76) into the read's beneficiary, which it
// returns.
CedenteArquivo &LerCabecalhoRetorno400(const RIDOzBancoClass &banco, LeituraRetorno &leitura);
// The header of a CNAB 240 return: the bank at 1-3 (refused with the generic message), the file's
// date (144-151) and number (158-163), and the beneficiary's name (73-102) and inscription type (18)
// into the read's beneficiary, which it returns.
CedenteArquivo &LerCabecalhoRetorno240(const RIDOzBancoClass &banco, LeituraRetorno &leitura);
// The beneficiary's agency (53-57), its digit (58), account (59-70) and its digit (71) of a CNAB 240
// return header, each trimmed.
void LerContaCabecalho240(const QString &header, CedenteArquivo &ca);
// The five motives of a CNAB 240 segment T (214 to 223): each one not blank, as read, with its text.
void MotivosSegmentoT240(const RIDOzBancoClass &banco, const QString &linha, RIDOzTitulo &t);

// The detail lines of a CNAB 240 return (between the header and the last line) through a selector:
// a title's segment makes a new title for `titulo`, a complement fills the last one through
// `complemento`, unknown segments and complements before any title are noted and skipped.
// With `falhas`, a title whose lines fail to be read is dropped (its complements with it), noted as
// " - Linhas i e j" (its title line and the next, counted from 0), and reading goes on.
using LeitorLinha = FuncaoLeve<void(RIDOzTitulo &, const QString &linha)>;
void LerSegmentos240(LeituraRetorno &leitura, const SeletorLinha &seletor, const LeitorLinha &titulo,
                     const LeitorLinha &complemento, QStringList *falhas = nullptr);
// The detail lines of a CNAB 400 return: a line `ehTitulo` accepts makes a new title for `titulo`;
// a line `outra` takes (returns true) is the bank's; any other is noted and skipped.
void LerDetalhes400(LeituraRetorno &leitura, const FuncaoLeve<bool(const QString &)> &ehTitulo, const LeitorLinha &titulo,
                    const FuncaoLeve<bool(const QString &)> &outra = {});

// The beneficiary's agency (5), its digit, account (12) and its digit from `inicio`, digits only,
// "0" for an empty digit.
QList<CampoRegistro> ContaBeneficiario240(int inicio);
// A record made from another: the fields of `novos` take the place of every field of `base` they
// overlap, the rest kept; the fields in the order of their positions.
RegistroCnab ComCampos(RegistroCnab base, const QString &nome, const QList<CampoRegistro> &novos);
// A layout the bank writes with its own records (an empty header or trailer is the generic one), its
// width that of the layout.
LayoutBanco LayoutEscrito(RIDOzLayoutRemessa layout, QList<RegistroCnab> detalhe, QList<RegistroCnab> cabecalho = {},
                          QList<RegistroCnab> rodape = {});
// Positions 143 to 166 of a CNAB 240 file header: "1" (remittance), date and time of writing, the
// remittance number and the file layout version.
QList<CampoRegistro> GeracaoArquivo240();
// The first 46 positions of a CNAB 240 batch trailer ("08500015": bank, batch, type): records of the
// batch, titles and their total; and the first 29 of a file trailer ("08599999"): one batch and the
// records of the file.
QList<CampoRegistro> InicioTrailerLote240(const QString &bancoLoteTipo);
QList<CampoRegistro> InicioTrailerArquivo240(const QString &bancoLoteTipo);
// A date "ddmmyy" or "ddmmyyyy", zeros when there is none.
QString Data6OuZeros(TDateTime d);
QString Data8OuZeros(TDateTime d);
// Modulus 11 with weights 9 down to 2 from the right, the remainder the digit and 10 giving 0.
RegraDigito RegraRestoComoDigito();
// A CNAB 400 detail's discount, IOF and rebate in cents (180-218), and its payer: "01" a person,
// "02" a company, else "00" (219-220), the CNPJ/CPF's digits (221-234), the name (235-271) and 3
// blanks.
QList<CampoRegistro> DescontoIofAbatimento400();
QList<CampoRegistro> Pagador400();
// A CNAB 400 record's sequence at 395-400: the line it will be in the file.
CampoRegistro Sequencia400();
// A CNAB 400 trailer of "9", 393 blanks and its sequence, upper-cased like the records before it.
RegistroCnab Trailer400Simples(const QString &nome);

// The first fields of a CNAB 240 detail segment: bank and batch ("03300013"), running sequence,
// segment letter, blank and the title's command code.
QList<CampoRegistro> InicioSegmento240(const QString &bancoLoteTipo, const QString &letra);
// The same with the sequence counted by the title: its `k`-th of three segments, and the command code
// from `movimento`.
QList<CampoRegistro> InicioSegmentoDoTitulo240(const QString &bancoLoteTipo, const QString &letra, int k, FonteCampo movimento);
// The remittance number (184-191) and the day it is written, "ddmmyyyy" (192-199), of a batch header.
QList<CampoRegistro> NumeroDataRemessa240();
// The fields of a CNAB 240 segment U most banks share: interest, discount, abatement, IOF, paid,
// received, other expenses and credits, occurrence and credit dates.
QList<CampoRetorno> CamposSegmentoU240();
// The fields of a CNAB 400 return detail most banks share: occurrence date, document number, due
// date, value, IOF, abatement, discount, received, interest and other credits.
QList<CampoRetorno> CamposValores400();
// The payer of a CNAB 240 segment Q, positions 18 to 153: inscription type (the bank's), CNPJ/CPF,
// name, address, district, CEP, city and state.
QList<CampoRegistro> CamposPagadorQ240(FonteCampo tipo);
// The common segment U with the amount received read at 78-92, beside the amount paid (for the banks
// whose U leaves 93-107 out).
QList<CampoRetorno> CamposSegmentoU240RecebidoPago();
// The due date (74-81, a date required), the amount (82-96) and the collection cost (199-213) of a
// common segment T.
QList<CampoRetorno> CamposSegmentoT240Valores();
// The fine of a CNAB 240 segment R, positions 66 to 89: its code ("0" none, "1" an amount, "2" a
// rate), its date (without one the day after the due date, or with `semDataZeros` zeros; zeros
// without a fine) and its figure from `valor` (by default the amount or rate times 100).
QList<CampoRegistro> MultaSegmentoR240(FonteCampo valor = {}, bool semDataZeros = false);
