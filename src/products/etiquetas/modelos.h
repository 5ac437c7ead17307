#pragma once
// The label models, as data over one layout routine (impressao.h): the 32 models of the label
// printers and the 17 of the label sheets. Each model gives its page in millimetres, the labels
// per row, the height of one label (0: the page's height, one row of labels a page), where its rows
// come from, the items it prints and the parameters it sets.
//
// Items: tokens separated by ';', each "kind:expression" or "kind[name]:expression", the expression
// in the report engine's grammar (fields, Param.x and 'texts' joined by "+"). Kinds: t a line of
// text, g a large bold line (prices), b Code 128, i Interleaved 2 of 5, l the logo picture
// (Param.Plogo, a file; nothing when empty), m a memo of up to three lines. The fields of every row:
// codigo, codigo_itf (the code with a leading zero to an even length, as Interleaved 2 of 5 needs),
// nome, nome2, nome3, preco, preco_prazo, preco_codigo, referencia1, tamanho, data, validade,
// valor_un, quantidade, receita, codigo_barra, un, data_fabricacao, data_validade (texts as printed).

#include <vector>

namespace etiquetas {

// Where the rows of a print come from: the queue's copies as typed, or the registry's current name
// and price of each queued product (in product-code order).
enum class OrigemLinhas { Copias, Registro };
// Which of the user's margins the region takes.
enum class MargensModelo { TopoEsquerda, Topo, Fixas, Nenhuma };

struct LayoutEtiqueta {
    double larguraMm;
    double alturaMm;
    int porLinha;
    double alturaEtiquetaMm;  // 0: the page's height
    const char* itens;
};

struct ModeloEtiqueta {
    int numero;
    const char* legenda;
    LayoutEtiqueta layout;
    OrigemLinhas origem = OrigemLinhas::Copias;
    const char* parametros = "";  // "pEmpresa,pMensagem,..." the parameters the model sets
    MargensModelo margens = MargensModelo::TopoEsquerda;
    bool nomeCurto = false;        // the name cut 35 + 15 (model 8)
    bool larguraComMargem = false; // the page widens by both left margins (model 12)
    int empresaMaximo = 0;         // the company's name cut to these characters (0: whole)
};

const std::vector<ModeloEtiqueta>& ModelosEtiqueta();
const ModeloEtiqueta* ModeloEtiquetaNumero(int numero);
// Models that enable the weight, the unit and the days of validity (26, 27), the manufacturing date
// (29) and show the message lines (2, 3, 13, 23); 26 and 27 print each inclusion at once.
bool ModeloComPeso(int numero);
bool ModeloComFabricacao(int numero);
bool ModeloComMensagens(int numero);

struct ModeloFolha {
    int numero;
    const char* legenda;
    int porLinha;              // the labels per row used to skip the used labels of the first sheet
    LayoutEtiqueta layout;
    bool comEmpresa = true;    // "pNomeEmpresa" given
};

const std::vector<ModeloFolha>& ModelosFolha();
const ModeloFolha* ModeloFolhaNumero(int numero);

}  // namespace etiquetas
