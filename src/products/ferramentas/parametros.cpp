/*
 * Lists the product parameters with their labels and storage encoding, and edits one station's row
 * of parametros_produtos through a ConjuntoParametros handed in by the caller. The constructor
 * sees to it that the row exists and moves the set onto it. Valor and Definir then find the column
 * in the list and convert between the form's value and the stored one. Changes wait in the set
 * until Confirmar posts them or Cancelar drops them and reads the row again.
 */
#include "products/ferramentas/parametros.h"

#include "platform/exception.h"
#include "shell/funcoes_sql.h"

namespace ferramentas {

// The list is built on the first call and lives until the program ends, so the references that
// ligacao hands out from it stay valid.
const std::vector<LigacaoParametro>& LigacoesParametrosProdutos()
{
    using C = CodificacaoParametro;
    // An entry holds the column, the label and the encoding; a Lista entry adds its options as
    // number=caption, parted by a bar. In "2=2 - Ex: 0,00" the stored number is 2 and the rest is
    // the caption. Booleano and SimNao both look like a yes or no to the form but are written
    // differently, so the encoding has to match the column's type.
    static const std::vector<LigacaoParametro> l{
        {"ajustar_margem_valor", "Ao Efetuar O Lançamento Da Entrada De Produtos", C::Lista,
         "1=Ajustar A Margem De Lucro E Manter O Valor Da Venda|2=Manter A Margem De Lucro E Ajustar O Valor Da Venda"},
        {"casas_decimais", "Nº Casas Decimais no cadastro de Produtos", C::Lista,
         "2=2 - Ex: 0,00|3=3 - Ex: 0,000|4=4 - Ex: 0,0000|5=5 - Ex: 0,00000"},
        {"casas_decimais_entrada", "Nº Casas Decimais na entrada de Produtos", C::Lista,
         "2=2 - Ex: 0,00|3=3 - Ex: 0,000|4=4 - Ex: 0,0000|5=5 - Ex: 0,00000"},
        {"PERMITIR_DESCONTO_TOTAL", "Permitir desconto Total da Nota?", C::Booleano},
        {"GERAR_REFENCIA_ALPHANUMERICA", "Gerar Referência Alphanúmerica?", C::Booleano},
        {"EFETUAR_SANGRIA", "Efetuar Sangria nas entradas à vista?", C::Booleano},
        {"ratear_desconto", "Ratear o Desconto Total entre os Produtos?", C::Booleano},
        {"altera_ultima_entrada", "Alterar Ultima Entrada ao Alterar o Estoque?", C::Booleano},
        {"AVISAR_PRODUTO_SEM_ESTOQUE", "Avisar quando produto estiver sem estoque?", C::SimNao},
        {"confrontar_dados_xml_entrada", "Confrontar dados ao importar XML na entrada?", C::Booleano},
        {"NAO_ALTERAR_VALORES", "Manter preço a vista e a prazo ao importar XML?", C::Booleano},
        {"VALIDA_FISCAL", "Validar Campos Fiscais no Cadastro de Produtos?", C::Booleano},
        {"MANTER_INFORMACOES_CADASTRO_ANTERIOR", "Manter informações do cadastro anterior (Grupo)?", C::Booleano},
        {"AVISAR_PONTO_PEDIDO", "Avisar quando produto entrar em ponto de pedido?", C::SimNao},
        {"desabilita_excluir", "Desabilitar o botão Excluir do Cadastro de Produtos?", C::Booleano},
        {"altera_estoque_entrada", "Permitir alterar estoque durante a entrada de Produtos?", C::Booleano},
        {"pedir_senha_para_alterar", "Pedir Usuário e Senha \"Gerente\" quando alterar o Produto?", C::Booleano},
        {"importar_produtos_automaticamente", "Importar Produtos automaticamente na entrada de produtos?", C::Booleano},
        {"VALIDAR_QTD_UNIDADE_MEDIDA", "Validar quantidade utilizando a unidade de medida do produto?", C::Booleano},
        {"calcular_custo_ratear", "Calcular Custo Do Produto Através das Despesas e Impostos cobrados?", C::SimNao},
        {"adiciona_codigo_produto", "Adicionar o Codigo do Produto no Final do Nome na Entrada de Produtos?", C::Booleano},
        {"CONVERTER_PRODUTO_AUTOMATICAMENTE_ENTRADA_XML",
         "Efetuar conversão automáticamente no momento de importar XML na entrada.", C::Booleano},
        {"calcular_media_custo", "Deseja Atualizar o Custo do Produto para o Custo Médio no Cadastro de Produtos?",
         C::SimNao},
        {"CALCULAR_ML", "Calcular Preço a Vista e a Prazo automaticamente de acordo com a Margem de Lucro?", C::Booleano},
        {"PEDIR_GERENTE_ALTERAR_QTD_ENTRADA",
         "Pedir Usuário e Senha \"Gerente\" quando alterar a quantidade em Entradas de Produtos?", C::SimNao},
        {"INFORMAR_JUSTIFICATIVA_PRODUTO",
         "Informar Justificativa quando alterar a quantidade de estoque diretamente no Cadastro de Produto?", C::Booleano},
        {"PEDIR_GERENTE_ALTERAR_ESTOQUE",
         "Pedir Usuário e Senha \"Gerente\" quando alterar a quantidade de estoque no Cadastro de Produtos?", C::SimNao},
        {"controla_arma", "Controlar Armas no Lote", C::Booleano},
    };
    return l;
}

EditorParametrosProdutos::EditorParametrosProdutos(QSqlDatabase db, int estacao, shell::ConjuntoParametros& conjunto)
    : db_(db), estacao_(estacao), conjunto_(conjunto)
{
    // A set that was never opened and one that found no row are treated alike, since in both cases
    // there is no row to edit.
    if (!conjunto_.Aberto() || conjunto_.Vazio()) {
        // The row may already exist when the set was merely not opened; NOT EXISTS then makes this
        // insert add nothing. A new row starts with ajustar_margem_valor at 2, the option that
        // keeps the margin and adjusts the sale price, and its other columns take the table's
        // defaults.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_produtos (estacao, ajustar_margem_valor) SELECT :pEst, 2 "
                                           "WHERE NOT EXISTS (SELECT 1 FROM parametros_produtos WHERE estacao = :pEst2)"),
                            {{QStringLiteral(":pEst"), estacao_}, {QStringLiteral(":pEst2"), estacao_}}, db_);
        // Needed after the insert as well, because the set does not hold the new row until it is
        // read.
        conjunto_.Abrir(db_, estacao_);
    }
    // Done also for a set that came in already open, as its position may have been left elsewhere.
    conjunto_.Mover(0);
}

const LigacaoParametro& EditorParametrosProdutos::ligacao(const QString& coluna) const
{
    // Case is ignored because the list itself mixes upper and lower case names. An unknown column
    // raises instead of giving a default, so a misspelt name in a form shows at once.
    for (const LigacaoParametro& l : LigacoesParametrosProdutos())
        if (coluna.compare(QLatin1String(l.coluna), Qt::CaseInsensitive) == 0) return l;
    throw Exception(QStringLiteral("Parâmetro desconhecido: %1").arg(coluna));
}

QVariant EditorParametrosProdutos::Valor(const QString& coluna) const
{
    const LigacaoParametro& l = ligacao(coluna);
    switch (l.codificacao) {
    case CodificacaoParametro::Lista: return conjunto_.Inteiro(QLatin1String(l.coluna));
    // Booleano and SimNao are both read through Logico, so the form gets a bool either way; the
    // difference between them matters only when writing.
    default: return conjunto_.Logico(QLatin1String(l.coluna));
    }
}

void EditorParametrosProdutos::Definir(const QString& coluna, const QVariant& valor)
{
    const LigacaoParametro& l = ligacao(coluna);
    // The spelling from the list, not the caller's, goes on to the set.
    const QString c = QLatin1String(l.coluna);
    switch (l.codificacao) {
    case CodificacaoParametro::Booleano: conjunto_.Definir(c, valor.toBool()); break;
    case CodificacaoParametro::SimNao:
        // Stored as the letter S or N, so true becomes "S" and false becomes "N".
        conjunto_.Definir(c, valor.toBool() ? QStringLiteral("S") : QStringLiteral("N"));
        break;
    // The value has to be the option's number and not its caption: toInt gives 0 for text that is
    // not a number, and no option in the list uses 0.
    case CodificacaoParametro::Lista: conjunto_.Definir(c, valor.toInt()); break;
    }
}

void EditorParametrosProdutos::Confirmar()
{
    // With no edit pending this does nothing, so a form may confirm without checking first whether
    // something changed.
    if (conjunto_.Editando()) conjunto_.Post();
}

void EditorParametrosProdutos::Cancelar()
{
    // With nothing pending there is nothing to drop, and the row is not read again.
    if (!conjunto_.Editando()) return;
    // the set keeps the values typed in its row: read it again so no reader sees what was dropped
    conjunto_.Cancelar();
    conjunto_.Abrir(db_, estacao_);
    // Reopening is followed by the same move as in the constructor, so Valor and Definir find the
    // station's row current again.
    conjunto_.Mover(0);
}

}  // namespace ferramentas
