// The Sintegra file: every record type in the published order, one CR LF line each, in
// Windows-1252, the trailer 90 counting them.

#include "exchange/sintegra/layout.h"
#include "platform/campo_fixo.h"
#include "exchange/sintegra/registros.h"

#include "platform/cp1252.h"
#include "platform/exception.h"

#include <QMultiHash>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>

namespace sintegra {

namespace {

// Makes a field's getter from a member name: F(CNPJ) becomes a function returning Valor(r.CNPJ).
// The unary plus turns the captureless lambda into a plain function pointer, which a constexpr
// table can hold. R is looked up where the macro is used, so each namespace below must declare its
// own R before its table.
#define F(m) +[](const R& r) { return Valor(r.m); }
// Fills the fixed-text place of the fields that have no text of their own; those either have a
// getter or carry nothing from the record.
constexpr const char* nada = nullptr;

namespace l10 {
using R = TRegistro10;
// Each row gives the first column, counted from 1, then the width, the code for the encoding, the
// fixed text and the getter. A field starts where the one before it ends: 1+2=3, 3+14=17,
// 17+14=31. The last, at 126 with width 1, closes the line on column 126. Widening one field means
// moving every field after it.
constexpr std::array<Campo<R>, 12> k{{{1, 2, Cod::C, "10", nullptr},
                                      {3, 14, Cod::ZP, nada, F(CNPJ)},
                                      {17, 14, Cod::XPT, nada, F(Inscricao)},
                                      {31, 35, Cod::X, nada, F(RazaoSocial)},
                                      {66, 30, Cod::X, nada, F(Cidade)},
                                      {96, 2, Cod::X, nada, F(Estado)},
                                      {98, 10, Cod::ZPL, nada, F(Telefone)},
                                      {108, 8, Cod::D, nada, F(DataInicial)},
                                      {116, 8, Cod::D, nada, F(DataFinal)},
                                      {124, 1, Cod::X, nada, F(CodigoConvenio)},
                                      {125, 1, Cod::X, nada, F(NaturezaInformacoes)},
                                      {126, 1, Cod::X, nada, F(FinalidadeArquivo)}}};
// The table is held against the width of 126 while compiling, so a mismatch stops the build and
// not an export.
static_assert(Contiguo(k, 126));
// Shares R with record 10, because the CNPJ of that record is the only data it carries; it is
// written in section 88 when Informa88SME is set. The text has 34 columns from 20, and
// 54+73-1=126.
constexpr std::array<Campo<R>, 4> kSME{{{1, 5, Cod::C, "88SME", nullptr},
                                        {6, 14, Cod::ZP, nada, F(CNPJ)},
                                        {20, 34, Cod::C, "Sem Movimento de Entradas", nullptr},
                                        {54, 73, Cod::B, nada, nullptr}}};
static_assert(Contiguo(kSME, 126));
// The same columns as kSME with another text. The accented letter in it is above 0x7F, so this
// line cannot take the ASCII shortcut in Saida and goes through Cp1252.
constexpr std::array<Campo<R>, 4> kSMS{{{1, 5, Cod::C, "88SMS", nullptr},
                                        {6, 14, Cod::ZP, nada, F(CNPJ)},
                                        {20, 34, Cod::C, "Sem Movimento de Saídas", nullptr},
                                        {54, 73, Cod::B, nada, nullptr}}};
static_assert(Contiguo(kSMS, 126));
}  // namespace l10

namespace l11 {
using R = TRegistro11;
// Record 11 follows 10 as soon as the file is opened and is written once, so its data must be in
// place before AbreArquivo. The widths add up to the line: 2+34+5+22+15+8+28+12=126.
constexpr std::array<Campo<R>, 8> k{{{1, 2, Cod::C, "11", nullptr},
                                     {3, 34, Cod::X, nada, F(Endereco)},
                                     {37, 5, Cod::ZP, nada, F(Numero)},
                                     {42, 22, Cod::X, nada, F(Complemento)},
                                     {64, 15, Cod::X, nada, F(Bairro)},
                                     {79, 8, Cod::ZP, nada, F(Cep)},
                                     {87, 28, Cod::X, nada, F(Responsavel)},
                                     {115, 12, Cod::ZP, nada, F(Telefone)}}};
static_assert(Contiguo(k, 126));
}  // namespace l11

namespace l50 {
using R = TRegistro50;
// Modelo, Serie and Numero take 2+3+6 columns from 41, so Cfop starts at 52. Record 53 has the
// same columns up to there, while 51 has no Modelo and runs two columns earlier. Five amounts of
// 13 from 57 bring Aliquota to 122.
constexpr std::array<Campo<R>, 17> k{{{1, 2, Cod::C, "50", nullptr},
                                      {3, 14, Cod::ZP, nada, F(CPFCNPJ)},
                                      {17, 14, Cod::XP, nada, F(Inscricao)},
                                      {31, 8, Cod::D, nada, F(DataDocumento)},
                                      {39, 2, Cod::X, nada, F(UF)},
                                      {41, 2, Cod::Z, nada, F(Modelo)},
                                      {43, 3, Cod::X, nada, F(Serie)},
                                      {46, 6, Cod::ZR, nada, F(Numero)},
                                      {52, 4, Cod::XP, nada, F(Cfop)},
                                      {56, 1, Cod::X, nada, F(EmissorDocumento)},
                                      {57, 13, Cod::V2, nada, F(ValorContabil)},
                                      {70, 13, Cod::V2, nada, F(BasedeCalculo)},
                                      {83, 13, Cod::V2, nada, F(Icms)},
                                      {96, 13, Cod::V2, nada, F(Isentas)},
                                      {109, 13, Cod::V2, nada, F(Outras)},
                                      {122, 4, Cod::V2, nada, F(Aliquota)},
                                      {126, 1, Cod::X, nada, F(Situacao)}}};
static_assert(Contiguo(k, 126));
}  // namespace l50

namespace l51 {
using R = TRegistro51;
// Four amounts of 13 from 54 end at 105. The 20 columns from 106 have no source in the record;
// they keep Situacao on column 126, where record 50 has it.
constexpr std::array<Campo<R>, 14> k{{{1, 2, Cod::C, "51", nullptr},
                                      {3, 14, Cod::ZP, nada, F(CPFCNPJ)},
                                      {17, 14, Cod::XP, nada, F(Inscricao)},
                                      {31, 8, Cod::D, nada, F(DataDocumento)},
                                      {39, 2, Cod::X, nada, F(Estado)},
                                      {41, 3, Cod::X, nada, F(Serie)},
                                      {44, 6, Cod::ZR, nada, F(Numero)},
                                      {50, 4, Cod::XP, nada, F(CFOP)},
                                      {54, 13, Cod::V2, nada, F(ValorContabil)},
                                      {67, 13, Cod::V2, nada, F(ValorIpi)},
                                      {80, 13, Cod::V2, nada, F(ValorIsentas)},
                                      {93, 13, Cod::V2, nada, F(ValorOutras)},
                                      {106, 20, Cod::B, nada, nullptr},
                                      {126, 1, Cod::X, nada, F(Situacao)}}};
static_assert(Contiguo(k, 126));
}  // namespace l51

namespace l53 {
using R = TRegistro53;
// Situacao sits on column 96 here, not on 126 as in records 50 and 51: three amounts of 13 from 57
// end at 95, and the 29 columns from 98 have no source.
constexpr std::array<Campo<R>, 16> k{{{1, 2, Cod::C, "53", nullptr},
                                      {3, 14, Cod::ZP, nada, F(CPFCNPJ)},
                                      {17, 14, Cod::XP, nada, F(Inscricao)},
                                      {31, 8, Cod::D, nada, F(DataDocumento)},
                                      {39, 2, Cod::X, nada, F(Estado)},
                                      {41, 2, Cod::Z, nada, F(Modelo)},
                                      {43, 3, Cod::XT, nada, F(Serie)},
                                      {46, 6, Cod::ZR, nada, F(Numero)},
                                      {52, 4, Cod::XP, nada, F(CFOP)},
                                      {56, 1, Cod::X, nada, F(Emitente)},
                                      {57, 13, Cod::V2, nada, F(BaseST)},
                                      {70, 13, Cod::V2, nada, F(IcmsRetido)},
                                      {83, 13, Cod::V2, nada, F(Despesas)},
                                      {96, 1, Cod::X, nada, F(Situacao)},
                                      {97, 1, Cod::X, nada, F(CodigoAntecipacao)},
                                      {98, 29, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l53

namespace l54 {
using R = TRegistro54;
// items 991 to 999 carry the document's own values, not a product
constexpr std::array<Campo<R>, 16> k{{{1, 2, Cod::C, "54", nullptr},
                                      {3, 14, Cod::ZP, nada, F(CPFCNPJ)},
                                      {17, 2, Cod::Z, nada, F(Modelo)},
                                      {19, 3, Cod::X, nada, F(Serie)},
                                      {22, 6, Cod::ZR, nada, F(Numero)},
                                      {28, 4, Cod::XP, nada, F(CFOP)},
                                      {32, 3, Cod::X, nada, F(CST)},
                                      {35, 3, Cod::IL, nada, F(NumeroItem)},
                                      {38, 14, Cod::X, nada,
                                       +[](const R& r) { return Valor(r.NumeroItem > 990 ? QString() : r.Codigo); }},
                                      {52, 11, Cod::V3, nada, F(Quantidade)},
                                      {63, 12, Cod::V2, nada, F(Valor)},
                                      {75, 12, Cod::V2, nada, F(ValorDescontoDespesa)},
                                      {87, 12, Cod::V2, nada, F(BasedeCalculo)},
                                      {99, 12, Cod::V2, nada, F(BaseST)},
                                      {111, 12, Cod::V2, nada, F(ValorIpi)},
                                      {123, 4, Cod::V2, nada, F(Aliquota)}}};
// The product code has a lambda of its own because it depends on a second member: item 990 still
// shows r.Codigo, item 991 gives an empty string. The macro also copes with the member called
// Valor, since F(Valor) reads r.Valor and wraps it in the type of that name.
static_assert(Contiguo(k, 126));
}  // namespace l54

namespace l56 {
using R = TRegistro56;
// Columns 3 to 51 hold the same fields as record 54 in the same places, so a change to one of the
// two tables there should be weighed against the other. The place of a 56 in the file, right after
// its 54, comes from Fluxo::escrever54.
constexpr std::array<Campo<R>, 14> k{{{1, 2, Cod::C, "56", nullptr},
                                      {3, 14, Cod::ZP, nada, F(Cnpj)},
                                      {17, 2, Cod::Z, nada, F(Modelo)},
                                      {19, 3, Cod::X, nada, F(Serie)},
                                      {22, 6, Cod::Z, nada, F(Numero)},
                                      {28, 4, Cod::XP, nada, F(Cfop)},
                                      {32, 3, Cod::X, nada, F(Cst)},
                                      {35, 3, Cod::IL, nada, F(NumeroItem)},
                                      {38, 14, Cod::X, nada, F(Codigo)},
                                      {52, 1, Cod::X, nada, F(TipoOperacao)},
                                      {53, 14, Cod::ZP, nada, F(CnpjConcessionaria)},
                                      {67, 4, Cod::V2, nada, F(Ipi)},
                                      {71, 17, Cod::ZP, nada, F(Chassi)},
                                      {88, 39, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l56

namespace l55 {
using R = TRegistro55;
// MesAno has the width and the code it has in 60R and 61R, so a change to how ZL is encoded
// reaches all three records.
constexpr std::array<Campo<R>, 13> k{{{1, 2, Cod::C, "55", nullptr},
                                      {3, 14, Cod::ZP, nada, F(CNPJ)},
                                      {17, 14, Cod::XP, nada, F(Inscricao)},
                                      {31, 8, Cod::D, nada, F(DataPagamento)},
                                      {39, 2, Cod::X, nada, F(UF)},
                                      {41, 2, Cod::X, nada, F(UFFavorecida)},
                                      {43, 3, Cod::I, nada, F(Banco)},
                                      {46, 4, Cod::I, nada, F(Agencia)},
                                      {50, 20, Cod::X, nada, F(Numero)},
                                      {70, 13, Cod::V2, nada, F(Valor)},
                                      {83, 8, Cod::D, nada, F(Vencimento)},
                                      {91, 6, Cod::ZL, nada, F(MesAno)},
                                      {97, 30, Cod::X, nada, F(NumeroConvenio)}}};
static_assert(Contiguo(k, 126));
}  // namespace l55

namespace l60 {
using R = TRegistro60M;
// The head of the 60 group. Emissao and NumSerie sit on columns 4 and 12 here and in 60A, 60D and
// 60I, and these two values are what GetRegistro60M uses to find the 60M of a detail.
constexpr std::array<Campo<R>, 12> kM{{{1, 3, Cod::C, "60M", nullptr},
                                       {4, 8, Cod::D, nada, F(Emissao)},
                                       {12, 20, Cod::XT, nada, F(NumSerie)},
                                       {32, 3, Cod::I, nada, F(NumOrdem)},
                                       {35, 2, Cod::R, nada, F(ModeloDoc)},
                                       {37, 6, Cod::I, nada, F(CooInicial)},
                                       {43, 6, Cod::I, nada, F(CooFinal)},
                                       {49, 6, Cod::I, nada, F(CRZ)},
                                       {55, 3, Cod::I, nada, F(CRO)},
                                       {58, 16, Cod::V2, nada, F(VendaBruta)},
                                       {74, 16, Cod::V2, nada, F(ValorGT)},
                                       {90, 37, Cod::B, nada, nullptr}}};
static_assert(Contiguo(kM, 126));
}  // namespace l60

namespace l60a {
using R = TRegistro60A;
// StAliquota goes through XP, not through V2 as the Aliquota of record 50 does; 60D, 60I and 60R
// treat theirs the same way.
constexpr std::array<Campo<R>, 6> k{{{1, 3, Cod::C, "60A", nullptr},
                                     {4, 8, Cod::D, nada, F(Emissao)},
                                     {12, 20, Cod::XT, nada, F(NumSerie)},
                                     {32, 4, Cod::XP, nada, F(StAliquota)},
                                     {36, 12, Cod::V2, nada, F(Valor)},
                                     {48, 79, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l60a

namespace l60d {
using R = TRegistro60D;
// A quantity of 13 and two amounts of 16 from 46 bring StAliquota to 91: 46+13=59, 59+16=75,
// 75+16=91.
constexpr std::array<Campo<R>, 10> k{{{1, 3, Cod::C, "60D", nullptr},
                                      {4, 8, Cod::D, nada, F(Emissao)},
                                      {12, 20, Cod::XT, nada, F(NumSerie)},
                                      {32, 14, Cod::X, nada, F(Codigo)},
                                      {46, 13, Cod::V3, nada, F(Quantidade)},
                                      {59, 16, Cod::V2, nada, F(Valor)},
                                      {75, 16, Cod::V2, nada, F(BaseDeCalculo)},
                                      {91, 4, Cod::XP, nada, F(StAliquota)},
                                      {95, 13, Cod::V2, nada, F(ValorIcms)},
                                      {108, 19, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l60d

namespace l60i {
using R = TRegistro60I;
// Cupom and Item narrow the record down to one line of a coupon. BaseDeCalculo and ValorIcms have
// 12 columns each here, against 16 and 13 in 60D, so the two tables cannot share their amount
// fields.
constexpr std::array<Campo<R>, 13> k{{{1, 3, Cod::C, "60I", nullptr},
                                      {4, 8, Cod::D, nada, F(Emissao)},
                                      {12, 20, Cod::XT, nada, F(NumSerie)},
                                      {32, 2, Cod::XT, nada, F(ModeloDoc)},
                                      {34, 6, Cod::Z, nada, F(Cupom)},
                                      {40, 3, Cod::I, nada, F(Item)},
                                      {43, 14, Cod::X, nada, F(Codigo)},
                                      {57, 13, Cod::V3, nada, F(Quantidade)},
                                      {70, 13, Cod::V2, nada, F(Valor)},
                                      {83, 12, Cod::V2, nada, F(BaseDeCalculo)},
                                      {95, 4, Cod::XP, nada, F(StAliquota)},
                                      {99, 12, Cod::V2, nada, F(ValorIcms)},
                                      {111, 16, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l60i

namespace l60r {
using R = TRegistro60R;
// Carries a month in place of a date and no NumSerie, so it cannot be tied to a 60M. It has a list
// and a section of its own, though its count joins that of type 60 in the trailer.
constexpr std::array<Campo<R>, 8> k{{{1, 3, Cod::C, "60R", nullptr},
                                     {4, 6, Cod::ZL, nada, F(MesAno)},
                                     {10, 14, Cod::X, nada, F(Codigo)},
                                     {24, 13, Cod::V3, nada, F(Qtd)},
                                     {37, 16, Cod::V2, nada, F(Valor)},
                                     {53, 16, Cod::V2, nada, F(BaseDeCalculo)},
                                     {69, 4, Cod::XP, nada, F(Aliquota)},
                                     {73, 54, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l60r

namespace l61 {
using R = TRegistro61;
// Columns 3 to 30 have no source: the record names no other party, and Emissao stays on column 31,
// where record 50 has its date. One record covers the numbers from NumOrdemInicial to
// NumOrdemFinal.
constexpr std::array<Campo<R>, 15> k{{{1, 2, Cod::C, "61", nullptr},
                                      {3, 28, Cod::B, nada, nullptr},
                                      {31, 8, Cod::D, nada, F(Emissao)},
                                      {39, 2, Cod::Z, nada, F(Modelo)},
                                      {41, 3, Cod::X, nada, F(Serie)},
                                      {44, 2, Cod::X, nada, F(SubSerie)},
                                      {46, 6, Cod::IR, nada, F(NumOrdemInicial)},
                                      {52, 6, Cod::IR, nada, F(NumOrdemFinal)},
                                      {58, 13, Cod::V2, nada, F(Valor)},
                                      {71, 13, Cod::V2, nada, F(BaseDeCalculo)},
                                      {84, 12, Cod::V2, nada, F(ValorIcms)},
                                      {96, 13, Cod::V2, nada, F(Isentas)},
                                      {109, 13, Cod::V2, nada, F(Outras)},
                                      {122, 4, Cod::V2, nada, F(Aliquota)},
                                      {126, 1, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l61

namespace l61r {
using R = TRegistro61R;
// The same columns as 60R. Besides the type, the one difference is the code of Aliquota, V2 here
// and XP there.
constexpr std::array<Campo<R>, 8> k{{{1, 3, Cod::C, "61R", nullptr},
                                     {4, 6, Cod::ZL, nada, F(MesAno)},
                                     {10, 14, Cod::X, nada, F(Codigo)},
                                     {24, 13, Cod::V3, nada, F(Qtd)},
                                     {37, 16, Cod::V2, nada, F(Valor)},
                                     {53, 16, Cod::V2, nada, F(BaseDeCalculo)},
                                     {69, 4, Cod::V2, nada, F(Aliquota)},
                                     {73, 54, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l61r

namespace l70 {
using R = TRegistro70;
// ValorContabil has 13 columns but the four amounts after it have 14: 56+13=69, then 83, 97, 111
// and 125. Serie is a single column followed by a SubSerie of two, where record 50 has a Serie of
// three.
constexpr std::array<Campo<R>, 17> k{{{1, 2, Cod::C, "70", nullptr},
                                      {3, 14, Cod::ZP, nada, F(CPFCNPJ)},
                                      {17, 14, Cod::XP, nada, F(Inscricao)},
                                      {31, 8, Cod::D, nada, F(DataDocumento)},
                                      {39, 2, Cod::X, nada, F(UF)},
                                      {41, 2, Cod::Z, nada, F(Modelo)},
                                      {43, 1, Cod::X, nada, F(Serie)},
                                      {44, 2, Cod::X, nada, F(SubSerie)},
                                      {46, 6, Cod::ZR, nada, F(Numero)},
                                      {52, 4, Cod::XP, nada, F(Cfop)},
                                      {56, 13, Cod::V2, nada, F(ValorContabil)},
                                      {69, 14, Cod::V2, nada, F(BasedeCalculo)},
                                      {83, 14, Cod::V2, nada, F(Icms)},
                                      {97, 14, Cod::V2, nada, F(Isentas)},
                                      {111, 14, Cod::V2, nada, F(Outras)},
                                      {125, 1, Cod::Z, nada, F(CifFobOutros)},
                                      {126, 1, Cod::X, nada, F(Situacao)}}};
static_assert(Contiguo(k, 126));
}  // namespace l70

namespace l71 {
using R = TRegistro71;
// Two documents on one line. Columns 3 to 51 identify the first exactly as in record 70; the
// fields ending in NF, from 52 on, describe the second. NumeroNF goes through Z while Numero goes
// through ZR.
constexpr std::array<Campo<R>, 18> k{{{1, 2, Cod::C, "71", nullptr},
                                      {3, 14, Cod::ZP, nada, F(CPFCNPJ)},
                                      {17, 14, Cod::XP, nada, F(Inscricao)},
                                      {31, 8, Cod::D, nada, F(DataDocumento)},
                                      {39, 2, Cod::X, nada, F(UF)},
                                      {41, 2, Cod::Z, nada, F(Modelo)},
                                      {43, 1, Cod::X, nada, F(Serie)},
                                      {44, 2, Cod::X, nada, F(SubSerie)},
                                      {46, 6, Cod::ZR, nada, F(Numero)},
                                      {52, 2, Cod::X, nada, F(UFNF)},
                                      {54, 14, Cod::ZP, nada, F(CPFCNPJNF)},
                                      {68, 14, Cod::XP, nada, F(InscricaoNF)},
                                      {82, 8, Cod::D, nada, F(DataNF)},
                                      {90, 2, Cod::Z, nada, F(ModeloNF)},
                                      {92, 3, Cod::X, nada, F(SerieNF)},
                                      {95, 6, Cod::Z, nada, F(NumeroNF)},
                                      {101, 14, Cod::V2, nada, F(ValorNF)},
                                      {115, 12, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l71

namespace l74 {
using R = TRegistro74;
// CNPJPossuidor goes through Z, not through ZP as the CNPJ of record 10 does, so the two do not
// have to come out alike for the same input.
constexpr std::array<Campo<R>, 10> k{{{1, 2, Cod::C, "74", nullptr},
                                      {3, 8, Cod::D, nada, F(Data)},
                                      {11, 14, Cod::X, nada, F(Codigo)},
                                      {25, 13, Cod::V3, nada, F(Quantidade)},
                                      {38, 13, Cod::V2, nada, F(ValorProduto)},
                                      {51, 1, Cod::R, nada, F(CodigoPosse)},
                                      {52, 14, Cod::Z, nada, F(CNPJPossuidor)},
                                      {66, 14, Cod::X, nada, F(InscricaoPossuidor)},
                                      {80, 2, Cod::X, nada, F(UFPossuidor)},
                                      {82, 45, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l74

namespace l75 {
using R = TRegistro75;
// Codigo, at 19, is the key this section is sorted by before it is written. The percentages differ
// in width: AliquotaIpi has five columns from 100 and AliquotaICMS four from 105, which brings
// Reducao to 109.
constexpr std::array<Campo<R>, 11> k{{{1, 2, Cod::C, "75", nullptr},
                                      {3, 8, Cod::D, nada, F(DataInicial)},
                                      {11, 8, Cod::D, nada, F(DataFinal)},
                                      {19, 14, Cod::X, nada, F(Codigo)},
                                      {33, 8, Cod::X, nada, F(NCM)},
                                      {41, 53, Cod::XT, nada, F(Descricao)},
                                      {94, 6, Cod::X, nada, F(Unidade)},
                                      {100, 5, Cod::V2, nada, F(AliquotaIpi)},
                                      {105, 4, Cod::V2, nada, F(AliquotaICMS)},
                                      {109, 5, Cod::V2, nada, F(Reducao)},
                                      {114, 13, Cod::V2, nada, F(BaseST)}}};
static_assert(Contiguo(k, 126));
}  // namespace l75

namespace l76 {
using R = TRegistro76;
// TipoReceita is turned into an int by a lambda of its own, since F would hand Valor the member's
// own type. Numero has ten columns here against six in record 50, which is why Cfop starts at 47.
constexpr std::array<Campo<R>, 18> k{{{1, 2, Cod::C, "76", nullptr},
                                      {3, 14, Cod::ZP, nada, F(CPFCNPJ)},
                                      {17, 14, Cod::XP, nada, F(Inscricao)},
                                      {31, 2, Cod::IL, nada, F(Modelo)},
                                      {33, 2, Cod::X, nada, F(Serie)},
                                      {35, 2, Cod::X, nada, F(SubSerie)},
                                      {37, 10, Cod::IL, nada, F(Numero)},
                                      {47, 4, Cod::XP, nada, F(Cfop)},
                                      {51, 1, Cod::T, nada, +[](const R& r) { return Valor(int(r.TipoReceita)); }},
                                      {52, 8, Cod::D, nada, F(DataDocumento)},
                                      {60, 2, Cod::X, nada, F(Uf)},
                                      {62, 13, Cod::V2, nada, F(ValorTotal)},
                                      {75, 13, Cod::V2, nada, F(BasedeCalculo)},
                                      {88, 12, Cod::V2, nada, F(Icms)},
                                      {100, 12, Cod::V2, nada, F(Isentas)},
                                      {112, 12, Cod::V2, nada, F(Outras)},
                                      {124, 2, Cod::IL, nada, F(Aliquota)},
                                      {126, 1, Cod::X, nada, F(Situacao)}}};
static_assert(Contiguo(k, 126));
}  // namespace l76

namespace l77 {
using R = TRegistro77;
// Codigo has 11 columns here, where records 54 and 75 give a product code 14, so a code that fits
// there may not fit whole here. TipoReceita needs the same conversion to int as in record 76.
constexpr std::array<Campo<R>, 17> k{{{1, 2, Cod::C, "77", nullptr},
                                      {3, 14, Cod::ZP, nada, F(CPFCNPJ)},
                                      {17, 2, Cod::IL, nada, F(Modelo)},
                                      {19, 2, Cod::X, nada, F(Serie)},
                                      {21, 2, Cod::X, nada, F(SubSerie)},
                                      {23, 10, Cod::IL, nada, F(Numero)},
                                      {33, 4, Cod::XP, nada, F(Cfop)},
                                      {37, 1, Cod::T, nada, +[](const R& r) { return Valor(int(r.TipoReceita)); }},
                                      {38, 3, Cod::IL, nada, F(NumeroItem)},
                                      {41, 11, Cod::X, nada, F(Codigo)},
                                      {52, 13, Cod::V3, nada, F(Quantidade)},
                                      {65, 12, Cod::V2, nada, F(ValorServico)},
                                      {77, 12, Cod::V2, nada, F(ValorDesconto)},
                                      {89, 12, Cod::V2, nada, F(BaseDeCalculo)},
                                      {101, 2, Cod::IL, nada, F(Aliquota)},
                                      {103, 14, Cod::ZP, nada, F(CNPJMF)},
                                      {117, 10, Cod::IL, nada, F(NumeroTerminal)}}};
static_assert(Contiguo(k, 126));
}  // namespace l77

namespace l85 {
using R = TRegistro85;
// The eight zeros from column 73 are fixed text; no member of the record reaches those columns.
// DataRegistro and DataConhecimento go through D0 and the other three dates through D, so the code
// of a date has to be picked field by field.
constexpr std::array<Campo<R>, 17> k{{{1, 2, Cod::C, "85", nullptr},
                                      {3, 11, Cod::ZP, nada, F(Declaracao)},
                                      {14, 8, Cod::D, nada, F(DataDeclaracao)},
                                      {22, 1, Cod::X, nada, F(NaturezaExportacao)},
                                      {23, 12, Cod::X, nada, F(RegistroExportacao)},
                                      {35, 8, Cod::D0, nada, F(DataRegistro)},
                                      {43, 16, Cod::X, nada, F(Conhecimento)},
                                      {59, 8, Cod::D0, nada, F(DataConhecimento)},
                                      {67, 2, Cod::ZP, nada, F(TipoConhecimento)},
                                      {69, 4, Cod::ZP, nada, F(Pais)},
                                      {73, 8, Cod::C, "00000000", nullptr},
                                      {81, 8, Cod::D, nada, F(DataAverbacao)},
                                      {89, 6, Cod::Z, nada, F(NumeroNotaFiscal)},
                                      {95, 8, Cod::D, nada, F(DataNotaFiscal)},
                                      {103, 2, Cod::Z, nada, F(Modelo)},
                                      {105, 3, Cod::X, nada, F(Serie)},
                                      {108, 19, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l85

namespace l86 {
using R = TRegistro86;
// Holds two dates: DataRegistro, at 15, is the one the section is sorted by, and DataDocumento, at
// 59, plays no part in the order.
constexpr std::array<Campo<R>, 16> k{{{1, 2, Cod::C, "86", nullptr},
                                      {3, 12, Cod::X, nada, F(RegistroExportacao)},
                                      {15, 8, Cod::D, nada, F(DataRegistro)},
                                      {23, 14, Cod::ZP, nada, F(CPFCNPJ)},
                                      {37, 14, Cod::XP, nada, F(Inscricao)},
                                      {51, 2, Cod::X, nada, F(UF)},
                                      {53, 6, Cod::Z, nada, F(NumeroNotaFiscal)},
                                      {59, 8, Cod::D, nada, F(DataDocumento)},
                                      {67, 2, Cod::Z, nada, F(Modelo)},
                                      {69, 3, Cod::X, nada, F(Serie)},
                                      {72, 14, Cod::X, nada, F(Codigo)},
                                      {86, 11, Cod::V3, nada, F(Quantidade)},
                                      {97, 12, Cod::V2, nada, F(ValorUnitario)},
                                      {109, 12, Cod::V2, nada, F(ValorTotalProduto)},
                                      {121, 1, Cod::X, nada, F(Relacionamento)},
                                      {122, 5, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l86

namespace l88ean {
using R = TRegistro88Ean;
constexpr std::array<Campo<R>, 7> k{{{1, 5, Cod::C, "88EAN", nullptr},
                                     {6, 2, Cod::G, nada,
                                      +[](const R& r) {
                                          // This field needs two members at once, which F cannot
                                          // give: the bar code is handed over as the value and
                                          // VersaoEan travels beside it in inteiro.
                                          Valor v(r.CodigoBarras);
                                          v.inteiro = int(r.VersaoEan);
                                          return v;
                                      }},
                                     {8, 14, Cod::I, nada, F(Codigo)},
                                     {22, 53, Cod::X, nada, F(Descricao)},
                                     {75, 6, Cod::X, nada, F(Unidade)},
                                     {81, 14, Cod::X, nada, F(CodigoBarras)},
                                     {95, 32, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l88ean

namespace l88ec {
using R = TRegistro88EC;
// Written at most once, and only when NomeContabilista is not blank. The type takes four columns,
// so the name starts at 5 and, with 39 columns, the CPF at 44.
constexpr std::array<Campo<R>, 7> k{{{1, 4, Cod::C, "88EC", nullptr},
                                     {5, 39, Cod::X, nada, F(NomeContabilista)},
                                     {44, 11, Cod::XPT, nada, F(CPFContabilista)},
                                     {55, 10, Cod::X, nada, F(CRCContabilista)},
                                     {65, 11, Cod::X, nada, F(TelefoneContabilista)},
                                     {76, 50, Cod::X, nada, F(EmailContabilista)},
                                     {126, 1, Cod::N1, nada, F(AlteraContabilista)}}};
static_assert(Contiguo(k, 126));
}  // namespace l88ec

namespace l88sf {
using R = TRegistro88SF;
// Written at most once, and only when NomeEmpresa is not blank. The last three fields stand on the
// same columns as in 88EC, at 65, 76 and 126.
constexpr std::array<Campo<R>, 7> k{{{1, 4, Cod::C, "88SF", nullptr},
                                     {5, 35, Cod::X, nada, F(NomeEmpresa)},
                                     {40, 14, Cod::XPT, nada, F(CNPJEmpresa)},
                                     {54, 11, Cod::XPT, nada, F(CPFTecnico)},
                                     {65, 11, Cod::X, nada, F(TelefoneEmpresa)},
                                     {76, 50, Cod::X, nada, F(EmailEmpresa)},
                                     {126, 1, Cod::N1, nada, F(AlteraEmpresa)}}};
static_assert(Contiguo(k, 126));
}  // namespace l88sf

namespace l88c {
using R = TRegistro88C;
// Written, like 88D, 88E and 88T, only when Informa88C is set. It points at one item of a document
// by Modelo, Serie, Numero, CFOP and NumeroItem; five amounts of 12 columns from 61 end at 120.
constexpr std::array<Campo<R>, 15> k{{{1, 3, Cod::C, "88C", nullptr},
                                      {4, 14, Cod::ZP, nada, F(CPFCNPJ)},
                                      {18, 2, Cod::Z, nada, F(Modelo)},
                                      {20, 3, Cod::X, nada, F(Serie)},
                                      {23, 6, Cod::ZR, nada, F(Numero)},
                                      {29, 4, Cod::XP, nada, F(CFOP)},
                                      {33, 3, Cod::IL, nada, F(NumeroItem)},
                                      {36, 14, Cod::X, nada, F(Codigo)},
                                      {50, 11, Cod::V3, nada, F(Quantidade)},
                                      {61, 12, Cod::V2, nada, F(BaseST)},
                                      {73, 12, Cod::V2, nada, F(ValorIcmsSTRepassar)},
                                      {85, 12, Cod::V2, nada, F(ValorIcmsSTComplementar)},
                                      {97, 12, Cod::V2, nada, F(BasedeCalculoRetencao)},
                                      {109, 12, Cod::V2, nada, F(ValorParcelaImpostoRetido)},
                                      {121, 6, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l88c

namespace l88d {
using R = TRegistro88D;
// Three places on one line: the party of the document from 4, then LocalSaida from 62 and
// LocalEntrega from 92. The last two have the same shape, 14+2+14=30 columns, so 62+30=92 and
// 92+30=122.
constexpr std::array<Campo<R>, 17> k{{{1, 3, Cod::C, "88D", nullptr},
                                      {4, 14, Cod::ZP, nada, F(CPFCNPJ)},
                                      {18, 14, Cod::XP, nada, F(Inscricao)},
                                      {32, 2, Cod::X, nada, F(UF)},
                                      {34, 2, Cod::Z, nada, F(Modelo)},
                                      {36, 3, Cod::X, nada, F(Serie)},
                                      {39, 6, Cod::ZR, nada, F(Numero)},
                                      {45, 1, Cod::X, nada, F(EmissorDocumento)},
                                      {46, 8, Cod::D, nada, F(DataDocumento)},
                                      {54, 8, Cod::D, nada, F(DataSaidaEntrada)},
                                      {62, 14, Cod::ZP, nada, F(CNPJLocalSaida)},
                                      {76, 2, Cod::X, nada, F(UFLocalSaida)},
                                      {78, 14, Cod::XP, nada, F(IeLocalSaida)},
                                      {92, 14, Cod::ZP, nada, F(CNPJLocalEntrega)},
                                      {106, 2, Cod::X, nada, F(UFLocalEntrega)},
                                      {108, 14, Cod::XP, nada, F(IeLocalEntrega)},
                                      {122, 5, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l88d

namespace l88e {
using R = TRegistro88E;
// Puts two codes side by side, CodigoInformate at 32 and CodigoSefaz at 46, with 14 columns each;
// the 67 columns from 60 have no source.
constexpr std::array<Campo<R>, 6> k{{{1, 3, Cod::C, "88E", nullptr},
                                     {4, 14, Cod::ZP, nada, F(CPFCNPJ)},
                                     {18, 14, Cod::XP, nada, F(Inscricao)},
                                     {32, 14, Cod::X, nada, F(CodigoInformate)},
                                     {46, 14, Cod::X, nada, F(CodigoSefaz)},
                                     {60, 67, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l88e

namespace l88t {
using R = TRegistro88T;
// The plates come in three pairs of seven columns and two for the UF, at 72, 81 and 90, so the
// block of 27 columns ends at 98.
constexpr std::array<Campo<R>, 20> k{{{1, 3, Cod::C, "88T", nullptr},
                                      {4, 14, Cod::ZP, nada, F(CPFCNPJ)},
                                      {18, 8, Cod::D, nada, F(DataDocumento)},
                                      {26, 2, Cod::X, nada, F(UF)},
                                      {28, 2, Cod::Z, nada, F(Modelo)},
                                      {30, 3, Cod::X, nada, F(Serie)},
                                      {33, 6, Cod::ZR, nada, F(Numero)},
                                      {39, 1, Cod::X, nada, F(EmissorDocumento)},
                                      {40, 1, Cod::X, nada, F(CifFob)},
                                      {41, 14, Cod::ZP, nada, F(CPFCNPJFrete)},
                                      {55, 2, Cod::X, nada, F(UFFrete)},
                                      {57, 14, Cod::XP, nada, F(IeFrete)},
                                      {71, 1, Cod::IL, nada, F(Modal)},
                                      {72, 7, Cod::X, nada, F(Placa1)},
                                      {79, 2, Cod::X, nada, F(UFPlaca1)},
                                      {81, 7, Cod::X, nada, F(Placa2)},
                                      {88, 2, Cod::X, nada, F(UFPlaca2)},
                                      {90, 7, Cod::X, nada, F(Placa3)},
                                      {97, 2, Cod::X, nada, F(UFPlaca3)},
                                      {99, 28, Cod::B, nada, nullptr}}};
static_assert(Contiguo(k, 126));
}  // namespace l88t

namespace l88sp02 {
using R = TRegistro88SP02;
// This line has 157 columns, so it has to be written with conferir false or Saida would refuse it.
// ValorTotal ends at 126; the fields from CodigoPosse on run past the width the other record types
// keep to.
constexpr std::array<Campo<R>, 12> k{{{1, 6, Cod::C, "88SP02", nullptr},
                                      {7, 8, Cod::D, nada, F(DataEstoque)},
                                      {15, 14, Cod::X, nada, F(CodProduto)},
                                      {29, 53, Cod::X, nada, F(Descricao)},
                                      {82, 6, Cod::X, nada, F(UnidadeMedida)},
                                      {88, 13, Cod::V3, nada, F(Quantidade)},
                                      {101, 13, Cod::V2, nada, F(ValorUnitario)},
                                      {114, 13, Cod::V2, nada, F(ValorTotal)},
                                      {127, 1, Cod::X, nada, F(CodigoPosse)},
                                      {128, 14, Cod::ZP, nada, F(Cnpj)},
                                      {142, 14, Cod::XP, nada, F(Ie)},
                                      {156, 2, Cod::X, nada, F(Uf)}}};
static_assert(Contiguo(k, 157));
}  // namespace l88sp02

namespace l88sp03 {
using R = TRegistro88SP03;
// Ends at 144 and so is written without the length check, like 88SP02. Six of its fields start at
// 126 or later.
constexpr std::array<Campo<R>, 21> k{{{1, 6, Cod::C, "88SP03", nullptr},
                                      {7, 14, Cod::ZP, nada, F(Cnpj)},
                                      {21, 14, Cod::XP, nada, F(Ie)},
                                      {35, 8, Cod::D, nada, F(DataRecebimento)},
                                      {43, 2, Cod::X, nada, F(Uf)},
                                      {45, 2, Cod::X, nada, F(Modelo)},
                                      {47, 3, Cod::X, nada, F(Serie)},
                                      {50, 6, Cod::Z, nada, F(Numero)},
                                      {56, 4, Cod::X, nada, F(Cfop)},
                                      {60, 1, Cod::X, nada, F(Emitente)},
                                      {61, 13, Cod::V2, nada, F(ValorTotal)},
                                      {74, 13, Cod::V2, nada, F(BaseCalculo)},
                                      {87, 13, Cod::V2, nada, F(ValorIcms)},
                                      {100, 13, Cod::V2, nada, F(Isentas)},
                                      {113, 13, Cod::V2, nada, F(Outras)},
                                      {126, 4, Cod::V2, nada, F(Aliquota)},
                                      {130, 1, Cod::X, nada, F(Situacao)},
                                      {131, 1, Cod::X, nada, F(BeneficioFiscal)},
                                      {132, 4, Cod::V2, nada, F(AliquotaInterna)},
                                      {136, 8, Cod::D, nada, F(DataEmissao)},
                                      {144, 1, Cod::X, nada, F(MicroEmpresa)}}};
static_assert(Contiguo(k, 144));
}  // namespace l88sp03

namespace l88stes {
using R = TRegistro88STES;
// With 68+12-1=79 columns this is the shortest line in the file, and nothing pads it to 126, so it
// too is written with conferir false.
constexpr std::array<Campo<R>, 7> k{{{1, 6, Cod::C, "88STES", nullptr},
                                     {7, 14, Cod::ZP, nada, F(CNPJ)},
                                     {21, 8, Cod::D, nada, F(DataInventario)},
                                     {29, 14, Cod::Z, nada, F(CodigoProduto)},
                                     {43, 13, Cod::V2, nada, F(Quantidade)},
                                     {56, 12, Cod::V2, nada, F(VlrICMSST)},
                                     {68, 12, Cod::V2, nada, F(VlrICMSOP)}}};
static_assert(Contiguo(k, 79));
}  // namespace l88stes

namespace l88stitnf {
using R = TRegistro88STITNF;
// The longest line: CodigoProduto alone has 60 columns from 55, and ChaveNFE has 44 from 194,
// which gives 194+44-1=237. Numero has nine columns here, against six in record 54. It is written
// without the length check.
constexpr std::array<Campo<R>, 19> k{{{1, 8, Cod::C, "88STITNF", nullptr},
                                      {9, 14, Cod::ZP, nada, F(CNPJ)},
                                      {23, 2, Cod::X, nada, F(Modelo)},
                                      {25, 3, Cod::X, nada, F(Serie)},
                                      {28, 9, Cod::Z, nada, F(Numero)},
                                      {37, 4, Cod::X, nada, F(CFOP)},
                                      {41, 3, Cod::X, nada, F(CST)},
                                      {44, 3, Cod::IU, nada, F(NumeroItem)},
                                      {47, 8, Cod::D, nada, F(DataEntrada)},
                                      {55, 60, Cod::Z, nada, F(CodigoProduto)},
                                      {115, 11, Cod::V2, nada, F(Quantidade)},
                                      {126, 12, Cod::V2, nada, F(VlrProduto)},
                                      {138, 12, Cod::V2, nada, F(ValorDesconto)},
                                      {150, 12, Cod::V2, nada, F(BaseICMSOP)},
                                      {162, 12, Cod::V2, nada, F(BaseICMSST)},
                                      {174, 4, Cod::V2, nada, F(AliquotaICMSOP)},
                                      {178, 4, Cod::V2, nada, F(AliquotaICMSST)},
                                      {182, 12, Cod::V2, nada, F(VlrIPI)},
                                      {194, 44, Cod::ZP, nada, F(ChaveNFE)}}};
static_assert(Contiguo(k, 237));
}  // namespace l88stitnf

#undef F

}  // namespace

// The file's lines, in order, as they are built, handed to the file a megabyte at a time; the
// checked types must be 126 characters long.
class Saida {
public:
    // The room beyond kLote is for the line that crosses the limit: linha appends first and tests
    // the size afterwards, so the buffer can hold up to one line more than a full batch without
    // growing. The device is only referred to, so it must outlive this object.
    explicit Saida(QIODevice& destino) : destino_(destino) { bytes_.reserve(kLote + 4096); }
    // Takes one finished line without its line end. Failures of the device are not reported from
    // here; they are kept in falhou_ until somebody asks.
    void linha(const QString& l, bool conferir = true)
    {
        // The length is counted in UTF-16 units before the line is turned into bytes, and a line
        // of 125 or 127 stops the export with an exception that shows it. Nothing of a refused
        // line has reached the buffer at this point.
        if (conferir && l.size() != 126)
            throw Exception(QStringLiteral("Registro inválido!\rDeve conter 126 posições. \rRegistro: ") + l +
                            QStringLiteral("\rpossui ") + QString::number(l.size()) + QStringLiteral(" posições."));
        // ascii both tests and appends, so a true answer means the line is already in the buffer
        // and must not be added again.
        if (!ascii(l)) bytes_ += Cp1252::encode(platform::SemCaracteresDeControle(l));
        bytes_ += "\r\n";
        // The answer is not looked at here because falhou_ remembers it; escreverSecao tests that
        // once a section is done and GeraArquivo once more at the end.
        if (bytes_.size() >= kLote) descarregar();
    }
    // The record's line, built in the writer's own buffer.
    template <class R, size_t N>
    void registro(const std::array<Campo<R>, N>& layout, const R& r, bool conferir = true)
    {
        LinhaEm(linha_, layout, r);
        linha(linha_, conferir);
    }
    // R and N come from the layout and Lista is left free, so any container whose elements are R
    // will do. An empty list writes nothing.
    template <class R, size_t N, class Lista>
    void todas(const std::array<Campo<R>, N>& layout, const Lista& lista, bool conferir = true)
    {
        for (const R& r : lista) registro(layout, r, conferir);
    }
    // False when the device refused the bytes.
    bool descarregar()
    {
        // A short count and the -1 of an error both fail the comparison. With an empty buffer
        // nothing is written, 0 equals 0, and the call succeeds, so calling it once more at the
        // end does no harm.
        const bool ok = destino_.write(bytes_) == bytes_.size();
        // Setting the size to zero keeps the reserved memory for the next batch. It has to come
        // after the comparison above, which needs the old size; bytes the device refused are
        // dropped, not tried again.
        bytes_.resize(0);
        // Once set, the mark is never taken back: a later batch that goes through cannot hide the
        // one that was lost.
        if (!ok) falhou_ = true;
        // Answers for the whole output so far, not just for this batch.
        return !falhou_;
    }
    // Tells only about batches already handed to the device. Bytes still waiting in the buffer can
    // fail later.
    bool falhou() const { return falhou_; }

private:
    // One mebibyte, 1048576 bytes. A checked line takes 126+2=128 bytes, so a batch holds 8192 of
    // them.
    static constexpr qsizetype kLote = 1 << 20;
    // A line all in ASCII (the usual one) goes to the bytes as it is, its control characters as
    // blanks, which is what the code page and the removal of control characters make of it; answers
    // false, with nothing added, for any other line.
    bool ascii(const QString& l)
    {
        // A QChar is one 16-bit unit, so the text can be read as char16_t without a call for each
        // character.
        const char16_t* p = reinterpret_cast<const char16_t*>(l.constData());
        const qsizetype n = l.size();
        // The whole line is looked at before anything is added. If the test and the copy shared
        // one loop, a line with an accent near its end would leave half of itself in the buffer
        // before the other path added it again.
        for (qsizetype i = 0; i < n; ++i)
            if (p[i] >= 0x80) return false;
        const qsizetype antes = bytes_.size();
        // Grows the buffer by exactly one byte for each character, which holds because every unit
        // is below 0x80 by now; data() is asked for after the resize, since growing may move the
        // bytes.
        bytes_.resize(antes + n);
        char* d = bytes_.data() + antes;
        // A tab (0x09) or a line feed inside a name becomes one blank instead of vanishing, so the
        // fields after it stay on their columns and the record is not broken into two lines.
        for (qsizetype i = 0; i < n; ++i) d[i] = p[i] < 0x20 || p[i] == 0x7F ? ' ' : char(p[i]);
        return true;
    }
    // Not owned. In Fluxo it is the file declared just before the Saida.
    QIODevice& destino_;
    QByteArray bytes_;
    QString linha_;
    bool falhou_ = false;
};

namespace {

// The file's sections in their order; a section is written once, from its list, when the file
// moves past it.
enum Secao { s10, s50, s51, s53, s54, s55, s60, s60R, s61, s61R, s70, s71, s74, s75, s76, s77, s85, s86, s88, s90 };

// Sorts the list itself, in place, by what chave returns. The sort is stable, so records with
// equal keys, two of the same day for instance, keep the order in which they were added.
template <class R, class Chave>
void ordenar(std::vector<R>& v, Chave chave)
{
    std::stable_sort(v.begin(), v.end(), [&](const R& a, const R& b) { return chave(a) < chave(b); });
}

// The text for a 60A, 60D or 60I whose day and serial number match no 60M. Both are shown because
// they are the pair the search goes by.
QString semRegistro60M(const char* tipo, const QDate& emissao, const QString& numSerie)
{
    return QStringLiteral("Registro %1 sem registro 60M correspondente!\r").arg(QLatin1String(tipo)) +
           emissao.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") + numSerie;
}

// One entry of the trailer: the two characters of the type and the count at a width of 8, ten
// columns in all. The layout of the 90 lines relies on that size.
QString contagem(const char* tipo, int64_t n)
{
    return QLatin1String(tipo) + Codificar(Cod::I, 8, nullptr, Valor(n));
}

}  // namespace

// Walks the list from the start and gives the first 60M with the same day and exactly the same
// serial number, or null. The pointer leads into the list's own storage, so it holds only until
// the list is sorted, cleared or added to.
TRegistro60M* RIDOzSintegra::GetRegistro60M(const QString& numSerie, const QDate& emissao)
{
    for (TRegistro60M& m : Registros60M.Itens())
        if (m.Emissao == emissao && m.NumSerie == numSerie) return &m;
    return nullptr;
}

// Empties the lists only. Registro10, Registro11, Registro88EC, Registro88SF, the Informa flags
// and FileName keep their values for a next file. A new list must be added here too, or its
// records would turn up again in the following export.
void RIDOzSintegra::LimparRegistros()
{
    Registros50.Clear();
    Registros51.Clear();
    Registros53.Clear();
    Registros54.Clear();
    Registros55.Clear();
    Registros56.Clear();
    Registros60M.Clear();
    Registros60A.Clear();
    Registros60D.Clear();
    Registros60I.Clear();
    Registros60R.Clear();
    Registros61.Clear();
    Registros61R.Clear();
    Registros70.Clear();
    Registros71.Clear();
    Registros74.Clear();
    Registros75.Clear();
    Registros76.Clear();
    Registros77.Clear();
    Registros85.Clear();
    Registros86.Clear();
    Registros88Ean.Clear();
    Registros88C.Clear();
    Registros88D.Clear();
    Registros88E.Clear();
    Registros88T.Clear();
    Registros88SP02.Clear();
    Registros88SP03.Clear();
    Registros88STES.Clear();
    Registros88STITNF.Clear();
}


// The state of one file being written. It exists from AbreArquivo until GeraArquivo ends, so
// fluxo_ being null is how the class knows that no file is open.
struct RIDOzSintegra::Fluxo {
    // out keeps a reference to arquivo, so arquivo has to stay declared first: members are built
    // in the order of declaration and destroyed in reverse, which gives out a live file
    // throughout.
    explicit Fluxo(const QString& nome) : arquivo(nome), out(arquivo) {}
    // Destroyed without a commit, a QSaveFile throws away what was written and leaves a file
    // already under that name as it was.
    QSaveFile arquivo;
    Saida out;
    int secao = s10;  // the first section not yet closed
    // the records written of each type, whether from a list or one by one
    int64_t n50 = 0, n51 = 0, n53 = 0, n54 = 0, n55 = 0, n56 = 0, n60M = 0, n60 = 0, n61 = 0, n61R = 0, n70 = 0,
            n71 = 0, n74 = 0, n75 = 0, n76 = 0, n77 = 0, n85 = 0, n86 = 0, n88 = 0;
    // Set when section 88 is written and read again there for the count, so that the lines and the
    // total rest on one test.
    bool com88EC = false, com88SF = false;
    // each 54 followed by the 56 of its item, found through a map rather than a scan per item
    QMultiHash<QString, int> de56;

    // Builds the key under which 56 records are stored and later looked up, so both sides must
    // pass the parts in the same order. The null characters keep neighbouring parts apart: without
    // them serie 1 with number 23 would give the same key as serie 12 with number 3.
    static QString chave56(const QString& cfop, const QString& modelo, const QString& serie, const QString& numero,
                           int item)
    {
        return cfop + QChar(0) + modelo + QChar(0) + serie + QChar(0) + numero + QChar(0) + QString::number(item);
    }
    // Writes one 54 and right after it the 56 records of its item. Both the list of section 54 and
    // single records passed to Escreve come through here, so they are treated alike. v56 must be
    // the very list the map was filled from, unchanged, because the map holds positions in it.
    void escrever54(const TRegistro54& r, const std::vector<TRegistro56>& v56)
    {
        out.registro(l54::k, r);
        ++n54;
        // Spares the building of a key for each item when there are no 56 records at all.
        if (de56.isEmpty()) return;
        const QString k = chave56(r.CFOP, r.Modelo, r.Serie, r.Numero, r.NumeroItem);
        std::vector<int> seus;
        // Equal keys stand next to each other in a QMultiHash, so the walk stops at the first
        // different key.
        for (auto it = de56.find(k); it != de56.end() && it.key() == k; ++it) seus.push_back(it.value());
        // Sorting the positions brings the 56 records back to the order of their list, whatever
        // order the map gives them in.
        std::sort(seus.begin(), seus.end());
        for (int i : seus) out.registro(l56::k, v56[size_t(i)]);
    }
};

// Defined here, like the destructor, because fluxo_ owns a Fluxo and that type is complete only in
// this source; destroying it needs the full definition.
RIDOzSintegra::RIDOzSintegra() = default;
// An object destroyed with a file still open drops its Fluxo without a commit, so no file appears
// under the chosen name.
RIDOzSintegra::~RIDOzSintegra() = default;

// Opens the output and writes the two opening records. Registro10, Registro11 and FileName must be
// filled before the call. A caller that writes records one by one calls this first; one that only
// fills the lists can leave it to GeraArquivo.
void RIDOzSintegra::AbreArquivo()
{
    // A second call would replace the open Fluxo and lose the records already written to it.
    if (fluxo_) throw Exception(QStringLiteral("O arquivo %1 já está sendo gravado.").arg(FileName));
    if (FileName.trimmed().isEmpty()) throw Exception(QStringLiteral("Informe um nome de arquivo!"));
    // a file that fails midway must not stand under the good name: it is written aside and renamed
    // only when whole
    auto f = std::make_unique<Fluxo>(FileName);
    // unbuffered (the records go in batches of their own): a write the disk cut short shows in its
    // count, where a buffered one would be cut at the commit, which still tells success
    if (!f->arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Exception(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(FileName, f->arquivo.errorString()));
    // fluxo_ is set only after the file has opened, so a failure above leaves the object as it was
    // and AbreArquivo can be tried again, with another name for example.
    fluxo_ = std::move(f);
    // Records 10 and 11 have no counters; the trailer adds them as a fixed 2. Registro10 is read
    // again for 88SME, 88SMS and the trailer, so it must keep its values until the end.
    fluxo_->out.registro(l10::k, Registro10);
    fluxo_->out.registro(l11::k, Registro11);
}

// Moves the file on to the given section, writing on the way the lists of all sections between.
// From s10, a step to s50 writes list 50; a step from there to s54 writes lists 51, 53 and 54.
// Asking for the current section again does nothing, which is what lets many single records follow
// one list without repeating it.
void RIDOzSintegra::avancar(int secao)
{
    if (!fluxo_) throw Exception(QStringLiteral("O arquivo Sintegra não foi aberto para gravação."));
    // Lines already handed over cannot be moved, so a record 50 after the first 54 is refused
    // rather than put in the wrong place.
    if (fluxo_->secao > secao)
        throw Exception(QStringLiteral("Registro fora da ordem do arquivo Sintegra: o arquivo já passou desse tipo."));
    // The counter holds the section last opened, so the next one is passed to escreverSecao and
    // the counter follows only when that has returned without throwing.
    for (; fluxo_->secao < secao; ++fluxo_->secao) escreverSecao(fluxo_->secao + 1);
}

// Writes one record straight to the file without keeping it. The first call also brings out
// everything in Registros50, ahead of this record.
void RIDOzSintegra::Escreve(const TRegistro50& r)
{
    // Has to come before fluxo_ is used: it throws when no file is open, where the next line would
    // follow a null pointer.
    avancar(s50);
    fluxo_->out.registro(l50::k, r);
    ++fluxo_->n50;
}

// The 56 records must all be in Registros56 before the first call, and stay untouched until the
// last: opening the section maps them by position. The count of the 54 is raised inside
// escrever54, not here.
void RIDOzSintegra::Escreve(const TRegistro54& r)
{
    avancar(s54);
    fluxo_->escrever54(r, Registros56.Itens());
}

// Must be used before any later type: once 61R or a type after it has been reached, avancar
// refuses the record.
void RIDOzSintegra::Escreve(const TRegistro61& r)
{
    avancar(s61);
    fluxo_->out.registro(l61::k, r);
    ++fluxo_->n61;
}

// Opens a section: what its list holds is written now; records of its type written one by one come
// after until the file moves on.
void RIDOzSintegra::escreverSecao(int secao)
{
    // Not tested for null here; avancar, the caller, has done it.
    Fluxo& f = *fluxo_;
    Saida& out = f.out;
    // a list written whole, its records counted for the trailer
    const auto todas = [&](const auto& layout, auto& registros, int64_t& n) {
        out.todas(layout, registros.Itens());
        // Added to the counter, not assigned, because records written one by one and other lists
        // may share it, as 60R shares n60.
        n += registros.Count();
    };
    switch (Secao(secao)) {
    // Nothing to do: AbreArquivo has already written the opening records, and avancar starts with
    // the section after this one.
    case s10: break;
    case s50:
        todas(l50::k, Registros50, f.n50);
        break;
    case s51:
        // Sorted by date just before writing. Records of list 50, by contrast, go out in the order
        // they were added.
        ordenar(Registros51.Itens(), [](const TRegistro51& r) { return r.DataDocumento; });
        todas(l51::k, Registros51, f.n51);
        break;
    case s53:
        todas(l53::k, Registros53, f.n53);
        break;
    case s54: {
        const std::vector<TRegistro56>& v56 = Registros56.Itens();
        // Goes backwards because a QMultiHash gives the newest of several equal keys first, so
        // inserting from the end makes the lookup yield them from the start. The index is signed:
        // with an empty list it begins at -1 and the loop is skipped.
        for (int i = int(v56.size()) - 1; i >= 0; --i)
            f.de56.insert(Fluxo::chave56(v56[size_t(i)].Cfop, v56[size_t(i)].Modelo, v56[size_t(i)].Serie,
                                         v56[size_t(i)].Numero, v56[size_t(i)].NumeroItem),
                          i);
        f.n56 += Registros56.Count();
        // The map must be complete before this loop, since each 54 looks up its 56 records while
        // being written.
        for (const TRegistro54& r : Registros54.Itens()) f.escrever54(r, v56);
        break;
    }
    case s55:
        todas(l55::k, Registros55, f.n55);
        break;
    // The group of cash register records, written in one of two shapes. For vv524 each 60M is
    // followed by its own details; otherwise all 60M come first, then all 60A, all 60D and all
    // 60I.
    case s60: {
        int64_t n60a = 0, n60d = 0, n60i = 0;
        if (VersaoValidador == TVersaoValidador::vv524) {
            for (const TRegistro60A& r : Registros60A.Itens()) {
                // All three lookups are done before the 60M list is sorted below. Sorting moves
                // the records, and a pointer found earlier would then lead to a different one;
                // details already copied into a 60M move along with it.
                TRegistro60M* m = GetRegistro60M(r.NumSerie, r.Emissao);
                // In this shape a detail without a 60M has no place in the file, so the export
                // stops instead of dropping it. The other shape makes no such test.
                if (!m) throw Exception(semRegistro60M("60A", r.Emissao, r.NumSerie));
                m->Regs60A.push_back(r);
            }
            for (const TRegistro60D& r : Registros60D.Itens()) {
                TRegistro60M* m = GetRegistro60M(r.NumSerie, r.Emissao);
                if (!m) throw Exception(semRegistro60M("60D", r.Emissao, r.NumSerie));
                m->Regs60D.push_back(r);
            }
            for (const TRegistro60I& r : Registros60I.Itens()) {
                TRegistro60M* m = GetRegistro60M(r.NumSerie, r.Emissao);
                if (!m) throw Exception(semRegistro60M("60I", r.Emissao, r.NumSerie));
                m->Regs60I.push_back(r);
            }
            // By day first, then by CRZ within the day: the pair compares its second part only
            // when the first is equal.
            ordenar(Registros60M.Itens(), [](const TRegistro60M& r) { return std::make_pair(r.Emissao, r.CRZ); });
            for (const TRegistro60M& m : Registros60M.Itens()) {
                // The order within a 60M is fixed: its own line, then 60A, 60D and 60I.
                out.registro(l60::kM, m);
                out.todas(l60a::k, m.Regs60A);
                out.todas(l60d::k, m.Regs60D);
                out.todas(l60i::k, m.Regs60I);
                // Counted from the lists inside the 60M, which are the ones written, so details
                // put there by the caller are in the total as well.
                n60a += int64_t(m.Regs60A.size());
                n60d += int64_t(m.Regs60D.size());
                n60i += int64_t(m.Regs60I.size());
            }
        } else {
            // The same order for the 60M as in the other shape; the details keep the order of
            // their lists.
            ordenar(Registros60M.Itens(), [](const TRegistro60M& r) { return std::make_pair(r.Emissao, r.CRZ); });
            out.todas(l60::kM, Registros60M.Itens());
            out.todas(l60a::k, Registros60A.Itens());
            out.todas(l60d::k, Registros60D.Itens());
            out.todas(l60i::k, Registros60I.Itens());
            n60a = Registros60A.Count();
            n60d = Registros60D.Count();
            n60i = Registros60I.Count();
        }
        // n60M is kept apart because the trailer lists type 60 only when there is a 60M, while n60
        // adds up all the kinds. Two 60M with five 60A and ten 60I give n60M 2 and n60 17.
        f.n60M += Registros60M.Count();
        f.n60 += Registros60M.Count() + n60a + n60d + n60i;
        break;
    }
    case s60R:
        // Goes to n60 since the trailer has a single entry for type 60, with no separate one for
        // 60R.
        todas(l60r::k, Registros60R, f.n60);
        break;
    case s61:
        todas(l61::k, Registros61, f.n61);
        break;
    case s61R:
        // Has a counter of its own, though the trailer adds it to the entry of 61: whether that
        // entry appears is decided by n61 alone.
        todas(l61r::k, Registros61R, f.n61R);
        break;
    case s70:
        // Sorted by the document's date; 71 below follows the same rule, so both freight sections
        // run by day.
        ordenar(Registros70.Itens(), [](const TRegistro70& r) { return r.DataDocumento; });
        todas(l70::k, Registros70, f.n70);
        break;
    case s71:
        ordenar(Registros71.Itens(), [](const TRegistro71& r) { return r.DataDocumento; });
        todas(l71::k, Registros71, f.n71);
        break;
    case s74:
        todas(l74::k, Registros74, f.n74);
        break;
    case s75:
        // code unit by code unit, as QString compares
        ordenar(Registros75.Itens(), [](const TRegistro75& r) { return r.Codigo; });
        todas(l75::k, Registros75, f.n75);
        break;
    case s76:
        todas(l76::k, Registros76, f.n76);
        break;
    case s77:
        todas(l77::k, Registros77, f.n77);
        break;
    case s85:
        todas(l85::k, Registros85, f.n85);
        break;
    case s86:
        // By DataRegistro, not by the DataDocumento that orders records 51, 70 and 71.
        ordenar(Registros86.Itens(), [](const TRegistro86& r) { return r.DataRegistro; });
        todas(l86::k, Registros86, f.n86);
        break;
    case s88: {
        // The flag decides, not the list: with Informa88EAN off, records in the list are neither
        // written nor counted.
        if (Informa88EAN) out.todas(l88ean::k, Registros88Ean.Itens());
        // These two records are single members, not lists, so a name made of something other than
        // blanks is what marks them as filled in.
        f.com88EC = !Registro88EC.NomeContabilista.trimmed().isEmpty();
        f.com88SF = !Registro88SF.NomeEmpresa.trimmed().isEmpty();
        if (f.com88EC) out.registro(l88ec::k, Registro88EC);
        if (f.com88SF) out.registro(l88sf::k, Registro88SF);
        // Both lines without movement are made from Registro10 through the extra layouts beside
        // its own, so there is no list behind them.
        if (Informa88SME) out.registro(l10::kSME, Registro10);
        if (Informa88SMS) out.registro(l10::kSMS, Registro10);
        if (Informa88C) {
            out.todas(l88c::k, Registros88C.Itens());
            out.todas(l88d::k, Registros88D.Itens());
            out.todas(l88e::k, Registros88E.Itens());
            out.todas(l88t::k, Registros88T.Itens());
        }
        if (InformaSapiMG) {
            // The false turns off the length check, since these lines have 157 and 144 columns.
            out.todas(l88sp02::k, Registros88SP02.Itens(), false);
            out.todas(l88sp03::k, Registros88SP03.Itens(), false);
        }
        // No flag governs these two lists; leaving them empty is how a caller leaves them out.
        // Their lines have 79 and 237 columns, hence the false again.
        out.todas(l88stes::k, Registros88STES.Itens(), false);
        out.todas(l88stitnf::k, Registros88STITNF.Itens(), false);
        // Each condition here repeats the one under which the lines were written above. A new kind
        // of 88 needs both, or the trailer would no longer agree with the file. With 88SF filled
        // in, Informa88SME on and four 88STES, the count is 1+1+4=6.
        int64_t n88 = (Informa88EAN ? Registros88Ean.Count() : 0) + (f.com88EC ? 1 : 0) + (f.com88SF ? 1 : 0) +
                      (Informa88SME ? 1 : 0) + (Informa88SMS ? 1 : 0) + Registros88STES.Count() +
                      Registros88STITNF.Count();
        if (Informa88C) n88 += Registros88C.Count() + Registros88D.Count() + Registros88E.Count() + Registros88T.Count();
        if (InformaSapiMG) n88 += Registros88SP02.Count() + Registros88SP03.Count();
        f.n88 += n88;
        break;
    }
    // Each 90 line starts with 30 columns, the type and two fields of 14. Nine entries of ten
    // columns take it to 120, blanks fill up to 125, and column 126 holds the number of 90 lines.
    case s90: {
        // the trailer: the totals of each type present, nine to a line, then the grand total. More
        // than nine types take further 90 lines, as the layout allows, instead of failing the file.
        const QString prefixo = QStringLiteral("90") + Codificar(Cod::ZP, 14, nullptr, Valor(Registro10.CNPJ)) +
                                Codificar(Cod::XP, 14, nullptr, Valor(Registro10.Inscricao));
        QStringList totais;
        int64_t total = 0;
        // The count enters the grand total whatever presente says, while the entry is listed only
        // when presente is true.
        const auto somar = [&](const char* tipo, int64_t n, bool presente) {
            total += n;
            if (presente) totais << contagem(tipo, n);
        };
        for (const auto& [tipo, n] : {std::pair<const char*, int64_t>{"50", f.n50}, {"51", f.n51}, {"53", f.n53},
                                      {"54", f.n54}, {"55", f.n55}, {"56", f.n56}})
            somar(tipo, n, n > 0);
        // Appears only when there is at least one 60M, with the count of all the kinds of 60
        // together.
        somar("60", f.n60, f.n60M > 0);
        somar("61", f.n61 + f.n61R, f.n61 > 0);
        for (const auto& [tipo, n] : {std::pair<const char*, int64_t>{"70", f.n70}, {"71", f.n71}, {"74", f.n74},
                                      {"75", f.n75}, {"76", f.n76}, {"77", f.n77}, {"85", f.n85}, {"86", f.n86}})
            somar(tipo, n, n > 0);
        somar("88", f.n88, f.n88 > 0);
        // A tenth entry would end on column 130, past the end of the line.
        constexpr int kPorLinha = 9;
        // Rounds the number of lines up and adds one for the grand total, which has a line to
        // itself: no types give 1, nine give 2, ten give 3. At most 17 types can be listed, so the
        // result never exceeds 3 and fits the single column left for it.
        const int linhas90 = int((totais.size() + kPorLinha - 1) / kPorLinha) + 1;
        // The 2 stands for records 10 and 11, and the trailer counts its own lines as well. For a
        // file with just three records 50 there are two 90 lines, so the total is 3+2+2=7, which
        // is the number of lines in the file.
        total += 2 + linhas90;
        for (qsizetype i = 0; i < totais.size(); i += kPorLinha)
            out.linha((prefixo + totais.mid(i, kPorLinha).join(QString())).leftJustified(125, QLatin1Char(' ')) +
                      QString::number(linhas90));
        // Written even when no type is present, so a file has at least this one 90 line.
        out.linha((prefixo + contagem("99", total)).leftJustified(125, QLatin1Char(' ')) + QString::number(linhas90));
        break;
    }
    }
    // Tested once for each section rather than for each line, so a full disk stops the export
    // early on. It sees only batches already handed over; the rest is tested in GeraArquivo.
    if (f.out.falhou())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(FileName, f.arquivo.errorString()));
}

// Finishes the file: writes every section not yet reached, the trailer and the last bytes, then
// gives the file its name. It may be called alone, with the lists filled, or after AbreArquivo and
// a series of Escreve.
void RIDOzSintegra::GeraArquivo()
{
    // If the opening fails here, the exception leaves before limpeza exists, so the lists are kept
    // and the caller can correct the name and try again.
    if (!fluxo_) AbreArquivo();
    // Runs its destructor on every way out from here on, by return or by exception. After a
    // failure in a section the lists are therefore empty and must be filled again before another
    // attempt.
    struct Limpeza {
        RIDOzSintegra* s;
        ~Limpeza()
        {
            // Dropping the Fluxo closes the file; if commit was not reached, the partial file is
            // thrown away with it. Fluxo is null again afterwards, so a new file can be opened
            // with the same object.
            s->fluxo_.reset();
            s->LimparRegistros();
        }
    } limpeza{this};
    // s90 is the last section, so this writes all that is left, down to the trailer.
    avancar(s90);
    // The order matters: the last batch is still in memory and must reach the file before the
    // commit. If that batch or an earlier one failed, the commit is not even tried, and the name
    // never points at an incomplete file.
    if (!fluxo_->out.descarregar() || !fluxo_->arquivo.commit())
        throw Exception(
            QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco.").arg(FileName));
}

}  // namespace sintegra
