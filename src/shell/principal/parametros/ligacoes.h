#pragma once
// Settings pages as data: each page binds the controls of one parameter table's row by column,
// caption, control and the way the column stores the control's value. The settings windows
// (cash, movement, checkout, fiscal) declare their pages with these and build them with one page
// frame (shell/principal/ui/paginas_parametros.h) over an editor of their own rows.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <vector>

namespace parametros {

// What the form shows for the column.
enum class Controle {
    Marca,         // check box
    Escolha,       // radio-like choice: captions, each with the value stored
    Lista,         // drop-down list of fixed items
    Texto,         // one-line edit (tamanho: the most characters)
    Digitos,       // one-line edit taking digits only
    Memo,          // several lines
    Valor,         // amount "#,##0.00"
    Inteiro,       // whole number
    Impressora,    // the installed printers
    Parcelamento,  // the descriptions of the instalment plans (parcelas)
    Modelo,        // the scale models, without their common prefix
    Codigo,        // a code of the table in `itens` ("vendedores", "clientes", "cidades"), checked when typed
    Senha,         // a secret, shown masked
    Arquivo,       // a file name chosen by dialog (`itens`: the filter "WAV|*.WAV")
    Pasta,         // a folder chosen by dialog
    Imagem,        // a picture file loaded whole into the column
    Mascara,       // one-line edit with the input mask in `itens` ("99999-999"), stored as typed
    Telefone,      // a phone with its area code: 10 or 11 digits, shown and stored "(99)9999-9999" or
                   // "(99)99999-9999" by the number of digits (one fixed mask cannot hold both)
    Maiusculas,    // one-line edit whose text is kept in upper case
    Bits,          // check list: `itens` "caption=bit|...", the column holds the sum of the checked bits
    Usuario,       // a login name chosen from the users' list
};

// How the column stores the control's value.
enum class Codificacao {
    SimNao,      // check box: 'S' / 'N'
    Booleano,    // check box: true / false
    IN,          // check box: 'I' / 'N'
    PV,          // check box: 'P' / 'V'
    Item,        // list: the whole item text
    CodigoDois,  // list: the first two characters of the chosen item
    Valor,       // choice: the value given beside the caption ("Sim=S|Não=N"); a check box: the
                 // first value checked, the second unchecked ("Sim=0|Não=1")
    Direto,      // the text, number or amount as it stands (empty is null)
    Protegido,   // a secret: stored by platform::Segredos, kept unless retyped
};

struct Ligacao {
    const char* coluna;
    const char* legenda;
    Controle controle;
    Codificacao codificacao;
    const char* itens = nullptr;  // Lista "a|b", Escolha "legenda=valor|...", Codigo: table, Arquivo: filter, Mascara: mask
    int tamanho = 0;              // Texto, Digitos: the most characters (0: the column's)
    const char* novo = nullptr;   // the stored value a new row takes from the form (else the table's default)
    const char* titulo = nullptr; // Arquivo, Imagem: the picker's title
    const char* dica = nullptr;   // a line shown beside the field (and its tooltip): what it guards or does

    QString Coluna() const { return QString::fromUtf8(coluna).toLower(); }
    QString Legenda() const { return QString::fromUtf8(legenda); }
    // Lista: the items; Escolha, Bits: the captions.
    QStringList Itens() const;
    // Escolha, Bits: the value stored for a caption and the caption of a stored value.
    QString ValorDaLegenda(const QString& legenda) const;
    QString LegendaDoValor(const QString& valor) const;
};

struct Pagina {
    const char* titulo;
    const char* conjunto;  // the set of the station's parameter module
    const char* tabela;
    std::vector<Ligacao> campos;
    const char* aviso = nullptr;  // a fixed information text shown under the fields (a charged service)

    QString Titulo() const { return QString::fromUtf8(titulo); }
    QString Tabela() const { return QString::fromLatin1(tabela).toLower(); }
    QString Conjunto() const { return QString::fromLatin1(conjunto); }
};

// Short constructors for the page declarations (`using namespace parametros::declaracao;`).
namespace declaracao {
inline Ligacao SN(const char* c, const char* l) { return {c, l, Controle::Marca, Codificacao::SimNao}; }
inline Ligacao BO(const char* c, const char* l) { return {c, l, Controle::Marca, Codificacao::Booleano}; }
// The same field with a line beside it saying what it does (two boxes of one caption told apart).
inline Ligacao ComDica(Ligacao l, const char* dica)
{
    l.dica = dica;
    return l;
}
inline Ligacao ES(const char* c, const char* l, const char* itens, const char* novo = nullptr)
{
    return {c, l, Controle::Escolha, Codificacao::Valor, itens, 0, novo};
}
inline Ligacao IT(const char* c, const char* l, const char* itens) { return {c, l, Controle::Lista, Codificacao::Item, itens}; }
inline Ligacao TX(const char* c, const char* l, int tamanho = 0) { return {c, l, Controle::Texto, Codificacao::Direto, nullptr, tamanho}; }
inline Ligacao MA(const char* c, const char* l, int tamanho = 0)
{
    return {c, l, Controle::Maiusculas, Codificacao::Direto, nullptr, tamanho};
}
inline Ligacao MK(const char* c, const char* l, const char* mascara) { return {c, l, Controle::Mascara, Codificacao::Direto, mascara}; }
inline Ligacao TF(const char* c, const char* l) { return {c, l, Controle::Telefone, Codificacao::Direto}; }
inline Ligacao ME(const char* c, const char* l, int tamanho = 0) { return {c, l, Controle::Memo, Codificacao::Direto, nullptr, tamanho}; }
inline Ligacao VL(const char* c, const char* l) { return {c, l, Controle::Valor, Codificacao::Direto}; }
inline Ligacao NI(const char* c, const char* l) { return {c, l, Controle::Inteiro, Codificacao::Direto}; }
inline Ligacao IM(const char* c, const char* l) { return {c, l, Controle::Impressora, Codificacao::Direto}; }
inline Ligacao PA(const char* c, const char* l) { return {c, l, Controle::Parcelamento, Codificacao::Direto}; }
inline Ligacao SE(const char* c, const char* l, int tamanho = 0) { return {c, l, Controle::Senha, Codificacao::Protegido, nullptr, tamanho}; }
inline Ligacao PS(const char* c, const char* l) { return {c, l, Controle::Pasta, Codificacao::Direto}; }
inline Ligacao AR(const char* c, const char* l, const char* titulo, const char* filtro)
{
    return {c, l, Controle::Arquivo, Codificacao::Direto, filtro, 0, nullptr, titulo};
}
}  // namespace declaracao

// A phone as the field shows it while typed: its digits (the first 11) with the area code in
// brackets and the hyphen before the last four, "(11)3333-4444" for ten digits, "(11)93333-4444" for
// eleven; punctuation comes only before a digit that follows it ("(11" while typing).
QString FormatarTelefone(const QString& texto);
// Empty, or a whole phone: its area code and a number of 8 or 9 digits.
bool TelefoneCompleto(const QString& texto);
extern const QString kTelefoneIncompleto;  // the refusal of a phone neither empty nor whole

// A stored flag as a check box reads it: 'S', 'T', "TRUE", 1 or a true boolean.
bool Marcado(const QVariant& v);
// The value bound for a column of that type (QMetaType id): an empty text is null; a whole-number
// column takes the number of its text.
QVariant ParaColuna(const QVariant& v, int tipo);

// A stored value changed: a null column and a value differ even when the value is the type's
// default (a null integer column compares equal to 0); two rows (column -> value) alike.
bool Mudou(const QVariant& a, const QVariant& b);
bool Mudou(const QVariantMap& a, const QVariantMap& b);

// The control's value of a stored one: bool for a check box, the caption or item for a choice or
// list, the text for texts and codes, empty for a secret, an amount as "0.00" (empty: none), a whole
// number or a bit set as int (null: none), the bytes of a picture.
QVariant ValorMostrado(const Ligacao& l, const QVariant& armazenado);
// The stored value of a control's one, for a column of that type; a secret is not handled here
// (the editor keeps it apart) and a code is not looked up.
QVariant ValorGravado(const Ligacao& l, const QVariant& controle, int tipo);

// What the page frame needs of an editor: the pages, each control's value and its change, whether
// it is enabled, the items of its list.
class FonteLigacoes {
public:
    virtual ~FonteLigacoes() = default;
    virtual QSqlDatabase Banco() const = 0;
    virtual const std::vector<Pagina>& Paginas() const = 0;
    virtual QVariant Valor(const QString& tabela, const Ligacao& l) const = 0;
    // Sets the control's value; the message to show when refused.
    virtual QString Definir(const QString& tabela, const Ligacao& l, const QVariant& valor) = 0;
    virtual bool Habilitado(const QString& tabela, const QString& coluna) const { return true; }
    // The prefix an amount is shown with ("% " or "R$ "; empty for a plain amount).
    virtual QString Prefixo(const QString& tabela, const QString& coluna) const { return {}; }
    virtual QStringList Itens(const Ligacao& l) const { return l.Itens(); }
    // A secret is stored for the column (the field shows a mask).
    virtual bool SegredoGuardado(const QString& tabela, const QString& coluna) const = 0;
};

}  // namespace parametros
