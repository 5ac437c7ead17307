/*
 * Keeps the label models as two constant tables, one for label printers and one for sheets, with
 * lookups by number over both. Nothing is drawn here: a model is page measures plus an item
 * string, and the strings several models share are named constants, so editing one changes each
 * model that uses it. The tables are function-local statics, built on the first call and returned
 * by const reference, which keeps the pointers from the lookups valid until the program ends. The
 * forms store a model's number as the combo's item data, remember it between sessions and hand it
 * back to print, so giving a model another number redirects saved choices.
 */
#include "products/etiquetas/modelos.h"

namespace etiquetas {

namespace {
// Items the models share.
constexpr const char* kPrecoNome3 = "g:'R$ ' + preco;t:nome;t:nome2;t:nome3";
// Shared by models 2, 3, 11 and 12. The Param names must match those in kMsg, which these models
// set; a name changed here has to change there too.
constexpr const char* kMensagens =
    "g:'R$ ' + preco;t:nome;t:nome2;t:Param.pMensagem;t:Param.pMensagem2;t:Param.pMensagem3;l:Param.Plogo;i:codigo_itf";
// The kMensagens list without its last item, the Interleaved 2 of 5 barcode, for models 10 and 13.
// The two lists are separate texts, so a change wanted in both is made twice.
constexpr const char* kMensagensSemBarras =
    "g:'R$ ' + preco;t:nome;t:nome2;t:Param.pMensagem;t:Param.pMensagem2;t:Param.pMensagem3;l:Param.Plogo";
// The name's parts are joined with no space between them: parts cut by position, as DividirNome
// cuts them, then read as the original text again, where a space would split a word.
constexpr const char* kBarrasNomePreco = "b:codigo;t:nome + nome2 + nome3;g:'R$ ' + preco";
// Models 5 and 6. The barcode takes codigo_itf rather than codigo because Interleaved 2 of 5
// encodes digits in pairs: code 123 has to go in as 0123.
constexpr const char* kNomeEmpresaPrecoItf = "t:nome;t:Param.pEmpresa;g:'R$ ' + preco;i:codigo_itf";
// Code 128 takes a code of odd length, so codigo goes in as it is, and the same field is printed
// below as readable text. Used by models 17, 18, 20 and 24.
constexpr const char* kBarrasEmpresaNome = "b:codigo;t:codigo;t:Param.pEmpresa;t:nome";
// The list above with the price at the end, for models 19, 21 and 25.
constexpr const char* kBarrasEmpresaNomePreco = "b:codigo;t:codigo;t:Param.pEmpresa;t:nome;g:'R$ ' + preco";
// Used by model 27. Model 26 writes the same items out in its own entry and adds the receita memo,
// so a change here does not reach it.
constexpr const char* kPesados =
    "b:codigo_barra;t:codigo_barra;t:Param.pEmpresa;t:nome;t[DTData]:data;t:validade;t:quantidade;"
    "g:'TOTAL R$ ' + preco";
// Parameter names separated by commas, without spaces; they answer the Param.x names in the
// message item lists.
constexpr const char* kMsg = "pMensagem,pMensagem2,pMensagem3,Plogo";

// Reaches sheets 1 and 7 through kLayout7, and sheet 8 directly.
constexpr const char* kFolhaPrecoItf = "t:nome;g:'R$ ' + preco;i:codigo_itf";
// Sheets 3 and 4 share these items. They differ in comEmpresa: sheet 4 passes false, so
// pNomeEmpresa is not given although the list still names it.
constexpr const char* kFolhaRef = "t:nome;g:'R$ ' + preco;t:'Ref: ' + codigo;t:Param.pNomeEmpresa";
// The same price, reference and name twice in one label, for sheets 12 and 13. Both halves must be
// edited together to stay alike.
constexpr const char* kFolhaDobra =
    "g:'R$ ' + preco;t:'Ref.' + codigo;t:nome;g:'R$ ' + preco;t:'Ref.' + codigo;t:nome";
}  // namespace

// Entries are filled by position, following the field order of ModeloEtiqueta. For model 0, {75,
// 297, 2, 25} is a page of 75 x 297 mm with two labels across, each 25 mm high, so at most 11 rows
// fit (11 x 25 = 275) before margins. Model 2 has height 0, so its label is as high as the 60 mm
// page.
const std::vector<ModeloEtiqueta>& ModelosEtiqueta()
{
    using O = OrigemLinhas;
    using M = MargensModelo;
    // Trailing fields left out take the struct's defaults: rows from the queue's copies, no
    // parameters, both margins. To reach a later field the earlier ones must be spelled out, as
    // model 15 does with false, false before its limit of 18 characters for the company's name.
    static const std::vector<ModeloEtiqueta> m{
        {0, "00- [Argox]- Sem Código de Barras - 2 Colunas", {75, 297, 2, 25, kPrecoNome3}},
        {1, "01- [Argox]- Com Código de Barras - 2 Colunas", {75, 297, 2, 25, "g:'R$ ' + preco;t:nome;t:nome2;b:codigo"}},
        {2, "02- [Argox]- Sem Código de Barras - 3 Colunas", {99, 60, 3, 0, kMensagens}, O::Copias, kMsg, M::Topo},
        {3, "03- [Zebra]- Com Código de Barras 2 -  Colunas", {81, 89, 2, 0, kMensagens}, O::Copias, kMsg},
        {4, "04- [Argox]- Com Código de Barras 1 Coluna", {100, 35, 1, 0, kBarrasNomePreco}},
        {5, "05- [Argox]- Com Código de Barras 2 Colunas 2,9 x 10 cm", {100.4, 29, 2, 0, kNomeEmpresaPrecoItf}, O::Copias,
         "pEmpresa"},
        {6, "06- [Argox]- Com Código de Barras 3 Colunas", {105, 29, 3, 0, kNomeEmpresaPrecoItf}, O::Copias, "pEmpresa"},
        {7, "07- [Argox]- Com Código de Barras 2 Colunas - Sem Preço", {100.4, 29, 2, 0, "t:nome;t:Param.pEmpresa;i:codigo_itf"},
         O::Copias, "pEmpresa"},
        {8, "08- [Argox]- Sem Código de Barras 1 Coluna", {210, 280, 1, 25, "g:'R$ ' + preco;t:nome;t:nome2"}, O::Copias,
         "pEmpresa", M::TopoEsquerda, true},
        {9, "09- [Bematech]- Com Código de Barras 1 Coluna", {100, 30, 1, 0, kBarrasNomePreco}, O::Copias, "pEmpresa",
         M::Fixas},
        {10, "10- [Argox]- Com Código de Barras 2 Colunas Sem Nome Empresa", {81, 89, 2, 0, kMensagensSemBarras}, O::Copias,
         "pEmpresa"},
        {11, "11- [Zebra]- Com Código de Barras 3 -  Colunas", {110, 60, 3, 0, kMensagens}, O::Copias, kMsg},
        {12, "12- [Zebra]- Com Código de Barras 2 -  Colunas 5x7CM", {81, 89, 2, 0, kMensagens}, O::Copias, kMsg,
         M::TopoEsquerda, false, true},
        {13, "13- [Zebra]- Sem Código de Barras 2 -  Colunas", {81, 89, 2, 0, kMensagensSemBarras}, O::Copias, kMsg},
        {14, "14- [Argox]- Sem Código de Barras 2 Colunas", {100.4, 29, 2, 0, "t:nome;g:'R$ ' + preco;t:Param.pEmpresa"},
         O::Copias, "pEmpresa"},
        {15, "15- [Zebra]- Com Código de Barras 2 Colunas Jóias",
         {110, 10, 1, 0, "g:'R$ ' + preco;t:'Ref.' + codigo;t:'Ref.' + codigo;t:Param.pEmpresa"}, O::Copias, "pEmpresa",
         M::Nenhuma, false, false, 18},
        {16, "16- [Argox]- Com Código Referência de Barras 3 Colunas ",
         {106, 20, 3, 0, "t:referencia1;g:preco_codigo;t:nome;b:codigo"}, O::Registro},
        {17, "17- [ELGIN]- Com Código de Barras, 3 Colunas, Nome Produto e Nome Empresa - 3,3 x 2,3 CM",
         {106, 23, 3, 0, kBarrasEmpresaNome}, O::Registro, "pEmpresa"},
        {18, "18- [PADRÃO]- 2 colunas com nomes (empresa e produto) e código de barras - 3,7 x 2 CM",
         {82, 20, 2, 0, kBarrasEmpresaNome}, O::Registro, "pEmpresa"},
        {19, "19- [PADRÃO]- 2 colunas com nomes (empresa e produto), preço e código de barras - 3,7 x 2 CM",
         {82, 20, 2, 0, kBarrasEmpresaNomePreco}, O::Registro, "pEmpresa"},
        {20, "20- [PADRÃO]- 3 colunas com nomes (empresa e produto) e código de barras - 3,3 x 2,3 CM",
         {107, 23, 3, 0, kBarrasEmpresaNome}, O::Registro, "pEmpresa"},
        {21, "21- [PADRÃO]- 3 colunas com nomes (empresa e produto), preço e código de barras - 3,3 x 2,3 CM",
         {107, 23, 3, 0, kBarrasEmpresaNomePreco}, O::Registro, "pEmpresa"},
        {22, "22- [A4]- 1 coluna com nome do produto e preço", {215, 280, 1, 25, "t:nome;g:'R$ ' + preco;t:referencia1"},
         O::Registro},
        {23, "23- [PADRÃO] - 2 colunas com nome produto e preço com código de barras - 4 x 6 CM",
         {80, 60, 2, 0, "g:'R$ ' + preco;b:codigo;t:Param.pMensagem;t:Param.pMensagem2;t:Param.pMensagem3;t:nome;t:tamanho"},
         O::Registro, "pMensagem,pMensagem2,pMensagem3"},
        {24, "24- [CUPOM] - 1 coluna com nomes (empresa e produto) e código de barras - 4 CM",
         {40, 20, 1, 0, kBarrasEmpresaNome}, O::Registro, "pEmpresa"},
        {25, "25- [CUPOM] - 1 coluna com nomes (empresa e produto), preço e código de barras - 4 CM",
         {40, 20, 1, 0, kBarrasEmpresaNomePreco}, O::Registro, "pEmpresa"},
        {26, "26- [CUPOM] - 1 coluna com nomes (empresa e produto), preço, quantidade, preço total, validade e código de "
             "barras - 8 CM",
         {72, 30, 1, 0, "b:codigo_barra;t:codigo_barra;t:Param.pEmpresa;t:nome;t[DTData]:data;t:validade;t:quantidade;"
                        "g:'TOTAL R$ ' + preco;m:receita"},
         O::Copias, "pEmpresa"},
        {27, "27- [CUPOM] - 1 coluna com nomes (empresa e produto), preço, quantidade, preço total, validade e código de "
             "barras - 4 CM",
         {32, 33, 1, 0, kPesados}, O::Copias, "pEmpresa"},
        {28, "28- [CUPOM] - 1 coluna com nome do produto e valor (GONDOLA) - 8 CM",
         {72, 30, 1, 0, "g:'R$ ' + preco;t:nome;t:codigo"}},
        {29, "29- [PERSONALIZADA] - 1 coluna com nome produto, data fabricação, validade - 10x10 CM",
         {100, 100, 1, 0, "g:nome;t[DTFabricacao]:'FAB: ' + data_fabricacao;t[DTValidade]:'VAL: ' + data_validade"}},
        {30, "30- [PERSONALIZADA] - 2 colunas etiquetas dobra (jóia) 3x3x10,6 CM",
         {105, 11, 1, 0, "t:nome;g:'R$ ' + preco;t:Param.pEmpresa"}, O::Registro, "pEmpresa"},
        {31, "31- [PERSONALIZADA] - 3 colunas com nomes (empresa e produto), código de barras e referencia 1 com o codigo "
             "do produto- 3,7 x 2 CM",
         {107, 23, 3, 0, "b:codigo;t:referencia1 + ' ' + codigo;t:Param.pEmpresa;t:nome"}, O::Registro, "pEmpresa"},
    };
    return m;
}

// Compares numero instead of indexing, so the table's order is free. The first match wins, which
// means a number used twice would hide the later entry. An unknown number gives nullptr, which the
// caller has to test.
const ModeloEtiqueta* ModeloEtiquetaNumero(int numero)
{
    for (const ModeloEtiqueta& m : ModelosEtiqueta())
        if (m.numero == numero) return &m;
    return nullptr;
}

// Has two effects in the queue form: it enables the weight fields, and it makes Incluir print
// right after a row is queued.
bool ModeloComPeso(int numero) { return numero == 26 || numero == 27; }
bool ModeloComFabricacao(int numero) { return numero == 29; }
// Decides whether the form shows the three message fields. Their texts go into the print options
// for every model, shown or not.
bool ModeloComMensagens(int numero) { return numero == 2 || numero == 3 || numero == 13 || numero == 23; }

const std::vector<ModeloFolha>& ModelosFolha()
{
    // Layouts used by two sheets each. They stand before the table because its entries copy them
    // while it is being built.
    static const LayoutEtiqueta kLayout7{215, 280, 4, 18.6, kFolhaPrecoItf};
    static const LayoutEtiqueta kLayout12{210, 297, 2, 42.3, kFolhaDobra};
    // The last value, written for sheets 4 and 16, is comEmpresa; the other sheets keep the
    // default, true. The number after the caption is the one for skipping used labels, separate
    // from the labels across inside the layout.
    static const std::vector<ModeloFolha> f{
        {0, "Pimaco 7 Colunas Com Código de Barras", 7, {210, 297, 7, 16.9, "t:nome;i:codigo_itf;t:Param.pNomeEmpresa"}},
        {1, "Pimaco 5 Colunas Com Código de Barras", 5, kLayout7},
        {2, "Pimaco 5 Colunas Com Código de Barras e Preço", 5,
         {210, 297, 5, 25.4, "t:nome;i:codigo_itf;t:Param.pNomeEmpresa;g:'R$ ' + preco;t:tamanho"}},
        {3, "Pimaco 5 Colunas Sem Código de Barras", 5, {210, 297, 5, 25.4, kFolhaRef}},
        {4, "Pimaco 5 Colunas Sem o Nome da Empresa", 5, {210, 297, 5, 25.4, kFolhaRef}, false},
        {5, "Pimaco 3 Colunas Com Código de Barras", 3, {210, 297, 3, 25.4, "t:nome;t:Param.pNomeEmpresa;i:codigo_itf"}},
        {6, "Pimaco 3 Colunas Com Código de Barras e Preço", 3,
         {210, 297, 3, 25.4, "t:nome;g:'R$ ' + preco;t:Param.pNomeEmpresa;i:codigo_itf"}},
        {7, "Pimaco 4 Col/15 Lin com Código de Barra e Preço", 4, kLayout7},
        {8, "Pimaco 4 Col/20 Lin com Código de Barra e Preço", 4, {215.9, 279.4, 4, 12.7, kFolhaPrecoItf}},
        {9, "Pimaco 2 Col/7Lin", 2, {215.9, 279.4, 2, 38.1, "t:Param.pNomeEmpresa;t:nome;g:'R$ ' + preco;t:codigo"}},
        {10, "Pimaco 8 Col/6Lin com Codigo de Barra e Preço", 8,
         {210, 310, 8, 50, "t:nome;g:'R$ ' + preco;t:Param.pNomeEmpresa;i:codigo_itf"}},
        {11, "Pimaco 6 Col sem código de Barras", 6,
         {210, 297, 6, 21.2, "g:'R$ ' + preco;t:Param.pNomeEmpresa;t:nome;t:'Ref.' + codigo"}},
        {12, "Etiquetas para Óculos", 2, kLayout12},
        {13, "Etiquetas para Jóias ", 2, kLayout12},
        {14, "Pimaco 4 Col/15 Lin com Código de Barra", 4, {215, 280, 4, 18.6, "t:nome;i:codigo_itf;t:Param.pNomeEmpresa"}},
        {15, "Pimaco 6 Col com código de Barras ", 6,
         {210, 297, 6, 21.2, "g:'R$ ' + preco;t:Param.pNomeEmpresa;t:nome;b:codigo"}},
        {16, "Pimaco 5 Colunas Com 2 Valores", 5,
         {210, 297, 5, 25.4,
          "t:nome;t:'À Vista: ' + preco;t:'À Prazo: ' + preco_prazo;t:'Ref: ' + codigo;t:Param.pNomeEmpresa"},
         false},
    };
    return f;
}

// Same contract as ModeloEtiquetaNumero: nullptr when no sheet has the number, otherwise a pointer
// into the static table.
const ModeloFolha* ModeloFolhaNumero(int numero)
{
    for (const ModeloFolha& m : ModelosFolha())
        if (m.numero == numero) return &m;
    return nullptr;
}

}  // namespace etiquetas
