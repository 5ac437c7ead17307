#pragma once
// The station's settings pages as data: each page binds the controls of one parameter table's row
// (one row per station, key estacao) by column, caption, control and the way the column stores the
// control's value. One editor (editor_parametros.h) and one form frame serve every page; a page is
// declared here, never coded.

#include <QString>
#include <QStringList>

#include <vector>

namespace parametroscaixa {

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
    Codigo,        // a code of the table in `itens` ("vendedores", "clientes"), checked when typed
    Senha,         // a secret, shown masked
    Arquivo,       // a file name chosen by dialog (`itens`: the filter "WAV|*.WAV")
    Pasta,         // a folder chosen by dialog
    Imagem,        // a picture file loaded whole into the column
};

// How the column stores the control's value.
enum class Codificacao {
    SimNao,      // check box: 'S' / 'N'
    Booleano,    // check box: true / false
    IN,          // check box: 'I' / 'N'
    PV,          // check box: 'P' / 'V'
    Item,        // list: the whole item text
    CodigoDois,  // list: the first two characters of the chosen item
    Valor,       // choice: the value given beside the caption ("Sim=S|Não=N")
    Direto,      // the text, number or amount as it stands (empty is null)
    Protegido,   // a secret: stored by platform::Segredos, kept unless retyped
};

struct Ligacao {
    const char* coluna;
    const char* legenda;
    Controle controle;
    Codificacao codificacao;
    const char* itens = nullptr;  // Lista "a|b", Escolha "legenda=valor|...", Codigo: table, Arquivo: filter
    int tamanho = 0;              // Texto, Digitos: the most characters (0: the column's)
    const char* novo = nullptr;   // the stored value a new row takes from the form (else the table's default)

    QString Coluna() const { return QString::fromUtf8(coluna).toLower(); }
    QString Legenda() const { return QString::fromUtf8(legenda); }
    // Lista: the items; Escolha: the captions.
    QStringList Itens() const;
    // Escolha: the value stored for a caption and the caption of a stored value.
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

// "Parâmetros Caixa": the one page of parametros_caixa.
const std::vector<Pagina>& PaginasCaixa();
// "Parâmetros Movimentação": general movement, sale (two pages on one table), conditional sale,
// budget, service order, card, credit bureau, SMS, bank slip and scale, in the form's order.
const std::vector<Pagina>& PaginasMovimentacao();
// "Configurações PDV": the checkout station's settings and its scale labels.
const std::vector<Pagina>& PaginasPDV();

// The 19 columns "Importar Configurações" takes from station 1's cash settings, in their order.
const QStringList& ColunasImportadasCaixa();

}  // namespace parametroscaixa
