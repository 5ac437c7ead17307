/*
 * Declares, as constant data, what each settings page edits: its title, its parameter set, its
 * table and an ordered list that ties columns to controls and encodings. Each list is built at its
 * first request and then shared by reference. EditorParametros takes its tables from the pages,
 * finds bindings by column and position, and picks captions for messages from them. Bindings keep
 * bare character pointers, so text composed at run time goes into static deques that outlive them.
 * Nothing here touches the database, but column and table names have to match it.
 */
#include "cash/parametros/ligacoes.h"

#include <deque>

namespace parametroscaixa {

namespace {

using C = Controle;
using K = Codificacao;

using namespace parametros::declaracao;

// One text with its items separated by "|". It serves the porta column of six pages: cash, second
// sale page, conditional, quotation, service order and checkout. Three of them declare it with
// K::CodigoDois and three through IT, so a change to an item's number or wording has to suit both
// forms.
constexpr const char* kFonte = "01 - Normal|02 - Compacta|03 - Compacta Negrito";
// The short list, used by the conditional, quotation and service order pages; the cash page and
// the second sale page pass longer ones. impressorasDoSistema keeps each item's full text as the
// value to store, so the spelling is data: "04 - Generico" here and "04 - Genérico" on the cash
// page are two different values. Correcting an accent would leave rows already saved with a text
// that is no longer in the list.
constexpr const char* kImpressoraCurta =
    "00 - Não Imprimir Recibo|01 - Padrão Windows|02 - Bematech MP20MI|03 - Outra Impressora|04 - Generico";
// The receipt printer kinds: what each one stores stays as it always was ("01 - Padrão Windows"),
// shown under the name this system gives it.
const char* impressorasDoSistema(const char* lista)
{
    // Each call adds one joined list, and none is changed or removed, since a page may still point
    // into it. A deque leaves its existing elements in place when one is added. The growth is
    // bounded: the five calls sit inside page tables that are built once each.
    static std::deque<QByteArray> guardadas;  // the declarations keep pointers into them
    QByteArrayList itens;
    // split returns a list that owns its pieces, so the loop stays valid after the temporary array
    // made from lista is gone.
    for (const QByteArray& i : QByteArray(lista).split('|')) {
        // The test looks only at the leading "01 - ", so whatever wording follows the number in
        // the given list is replaced in the caption. The other items are shown as they are stored.
        const QByteArray legenda = i.startsWith("01 - ") ? QByteArray("01 - Padrão do sistema") : i;
        // Joins caption and stored value with "=". "01 - Padrão Windows" becomes "01 - Padrão do
        // sistema=01 - Padrão Windows", and "03 - Outra Impressora" has the same text on both
        // sides. An item with its own "=" or "|" could not be told apart from these separators.
        itens << legenda + '=' + i;
    }
    // Puts the items back in the given order with "|" between them. The list "00 - Não Imprimir
    // Recibo|01 - Padrão Windows" ends as "00 - Não Imprimir Recibo=00 - Não Imprimir Recibo|01 -
    // Padrão do sistema=01 - Padrão Windows".
    guardadas.push_back(itens.join('|'));
    // The pointer goes into the element stored in the deque. One taken from the joined result
    // itself would dangle as soon as this function returned.
    return guardadas.back().constData();
}
// Gives five pages the same column and caption with their own choice of printers. The checkout
// page does not use it: it binds impressora through IT with a two-item list, where no caption is
// replaced.
Ligacao impressoraRecibos(const char* lista)
{
    return ES("impressora", "Impressora De Recibos", impressorasDoSistema(lista));
}

// The caption stands before "=" and the stored letter after it. This list and the next hold the
// same two pairs in opposite order, so a field can move from one to the other without any change
// to the rows already saved; only the order of the choices differs.
constexpr const char* kSimNao = "Sim=S|Não=N";
constexpr const char* kNaoSim = "Não=N|Sim=S";
// Used for modo_arredondamento on the general page and for arredondar_valor on the checkout page.
// The letters A and T are what the rows hold, so the captions may be reworded but the letters may
// not.
constexpr const char* kModo = "Arredondamento=A|Truncamento=T";
// Caption of the long message fields, mensagem5 on the second sale page and mensagem3 on the
// conditional page. The one-line messages beside them write the same words followed by ": linha"
// and a number.
constexpr const char* kMensagem = "Mensagem Do Cupom De Recibo";
// Two boxes share one caption and guard two different reversals: each says which.
constexpr const char* kDicaEstornoCaixa =
    "Guarda o Estorno De Lançamento (Caixa > Estorno De Lançamento). O estorno de uma venda segue a caixa de mesmo "
    "nome em Parâmetros Movimentação > Venda 01.";
// Tied to pedir_senha_estorno of parametros_venda; the hint before it goes with the column of the
// same name in parametros_caixa. They are two values in two tables, and changing one leaves the
// other as it was. The text names a shortcut, a button and a command option, so it has to be
// updated together with them.
constexpr const char* kDicaEstornoVenda =
    "Guarda o estorno de uma venda lançada (Manutenção De Vendas: Ctrl+E, o botão Estornar e qvr-venda --estornar): "
    "pede a liberação de um gerente. O Estorno De Lançamento do caixa segue a caixa de mesmo nome em Parâmetros Caixa.";

// The order's mechanic box: the registry and the sale made from the order follow the sale's box.
constexpr const char* kDicaMecanicoOs =
    "O cadastro de mecânicos (Cadastro > Mecânico) e o mecânico e o veículo que a venda traz da OS seguem "
    "\"Incluir Mecânicos?\" em Parâmetros Movimentação > Venda 01.";

// Captions that name a line of a group carry the group before a colon.
std::vector<Ligacao> paginaCartao()
{
    // Holds 78 strings after one run: each of the three brands has 13 bindings, with a column name
    // and a caption apiece. The function is called once, while the movement pages are built;
    // another call would add a second set and leave the first in place for the bindings that point
    // to it.
    static std::deque<QByteArray> nomes;  // the generated names outlive the table
    // Copies the composed text into the deque and returns a pointer to that copy. The arguments
    // below are temporaries that end with their statement, so a pointer taken straight from them
    // would be dead by the time a page is read. New composed names have to go through it too.
    auto nome = [](const QByteArray& n) {
        nomes.push_back(n);
        return nomes.back().constData();
    };
    std::vector<Ligacao> l;
    // A literal lasts as long as the program, so it needs no copy in nomes. Both ends of an
    // instalment range use this list, from 1 to 24.
    const char* itens = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24";
    // The first text of each pair starts the column names and the second starts the captions. They
    // are not the same word with a capital: the third pair gives columns such as outro_debito_juro
    // under captions that begin with "Outros". The order of the pairs is the order of the bindings
    // on the page.
    for (const auto& [prefixo, marca] : {std::pair{"visa", "Visa"}, std::pair{"master", "Master"}, std::pair{"outro", "Outros"}}) {
        const QByteArray p(prefixo), m(marca);
        // For the first pair this yields the column visa_credito_juro_avista with the caption
        // "Visa - Crédito À Vista: % Juros".
        l.push_back(VL(nome(p + "_credito_juro_avista"), nome(m + " - Crédito À Vista: % Juros")));
        l.push_back(NI(nome(p + "_credito_reembolso"), nome(m + " - Crédito À Vista: Reembolso (Dias)")));
        // Three instalment ranges per brand, each with a first instalment, a last one and a rate.
        // With the second pair and i = 2 the columns are master_credito_parcela2_de,
        // master_credito_parcela2_ate and master_credito_juro_parcela2, under captions that begin
        // with "Master - Parcelado 2: ". The number stands in the middle of the first two names
        // and at the end of the third, so they cannot be built from one common stem.
        for (int i = 1; i <= 3; ++i) {
            const QByteArray n = QByteArray::number(i);
            const QByteArray linha = m + " - Parcelado " + n + ": ";
            l.push_back(IT(nome(p + "_credito_parcela" + n + "_de"), nome(linha + "Parcelas de"), itens));
            l.push_back(IT(nome(p + "_credito_parcela" + n + "_ate"), nome(linha + "Até"), itens));
            l.push_back(VL(nome(p + "_credito_juro_parcela" + n), nome(linha + "% Juro")));
        }
        // The debit pair closes each brand's group, after its ranges. The words differ from the
        // credit ones: the days column is debito_dias_reembolso here and credito_reembolso above,
        // as the table has them.
        l.push_back(VL(nome(p + "_debito_juro"), nome(m + " - Débito: % Juros")));
        l.push_back(NI(nome(p + "_debito_dias_reembolso"), nome(m + " - Débito: Quantidade de Dias Para Reembolso")));
    }
    // One rate for the whole page and not per brand, so it stands outside the loop. Being
    // literals, its texts do not pass through nome.
    l.push_back(VL("antecipacao_juro", "Antecipação: % Juro"));
    // The result has 40 bindings, 13 for each of three brands plus the last one. They are copied
    // into the page and again into each editor, and all the copies share the pointers into nomes.
    return l;
}

}  // namespace

// The one page of EditorCaixa. Some names are tied to code elsewhere: ImportarDaEstacao1 asks the
// parameter module for "ParametrosCaixa" and writes to parametros_caixa by name, and Habilitado
// lets email_enviar_fechamento be edited only while fechamento_email is ticked. Renaming a set, a
// table or one of these columns here means changing that code as well.
const std::vector<Pagina>& PaginasCaixa()
{
    // A page lists its title, set, table and bindings. A binding written in braces gives column,
    // caption, control and encoding, then the text kept in itens, with nullptr where the control
    // needs none. Capitals in a column name do no harm, because the editor compares lower-case
    // names. The column name is not a guide to the meaning: porta holds the font size here, while
    // on the scale page a column of the same name holds the port.
    static const std::vector<Pagina> p{
        {"Caixa", "ParametrosCaixa", "PARAMETROS_CAIXA",
         {
             VL("juros_mensal", "% Juros Mensal"),
             {"dias_carencia", "Dias De Carência", C::Digitos, K::Direto, nullptr, 3},
             VL("juros_multa", "% Multa"),
             {"dias_carencia_multa", "Dias De Carência Multa", C::Digitos, K::Direto, nullptr, 3},
             ES("tipo_rec_parc", "Tipo Recebimento Parcial",
                "Abatendo Juros Do Valor Nominal=A|Não Abatendo Juros Do Valor Nominal=N", "A"),
             IT("extrato", "Extrato", "Imprime Valor Com Juros|Imprime Valor Nominal"),
             impressoraRecibos("00 - Não Imprimir Recibo|01 - Padrão Windows|02 - Bematech MP20MI|03 - Outra Impressora|"
                               "04 - Genérico|05 - LX-300"),
             IM("outra_impressora", "Outra Impressora"),
             {"porta", "Tamanho Fonte", C::Lista, K::CodigoDois, kFonte},
             {"numero_linhas_pular", "QTD Linhas Pular", C::Digitos, K::Direto, nullptr, 3},
             VL("salario_minimo", "Salário Minimo"),
             TX("mensagem1", "Mensagem Do Cupon De Recibo: linha 1"),
             TX("mensagem2", "Mensagem Do Cupon De Recibo: linha 2"),
             SN("obriga_cadastro_cheque", "Obrigar Cadastro de Cheque?"),
             VL("total_desconto_permitido", "Total % Desconto Permitido"),
             {"extrato_cliente", "Imprime Dados Adicionais Do Cliente?", C::Marca, K::IN},
             SN("gaveta", "Avista Quando Gaveta Estiver Aberta ?"),
             SN("pergunta_cheque_pre", "Pergunta Dados Do Cheque Pré Datado?"),
             SN("repete_cheque_pre", "Repete Dados Do Cheque Pré Datado?"),
             SN("parcela_referente", "Imprimir Valor Com Juros Nas Parcelas Pagas Do Recibo?"),
             SN("recibo_parcela", "Imprimir Parcelas Restantes No Recibo?"),
             SN("recibo", "Imprimir Valor Com Juros Nas Parcelas Restantes Do Recibo?"),
             BO("FECHAMENTO_EMAIL", "Enviar Fechamento por Email?"),
             TX("email_enviar_fechamento", "E-mail do fechamento", 60),
             ComDica(SN("pedir_senha_estorno", "Pedir Senha quando Estornar a Venda?"), kDicaEstornoCaixa),
             SN("controlar_cartoes", "Controlar Cartões e Cheques?"),
             SN("selecionar_vendedor", "Selecionar Vendedor no Recebimento?"),
             SN("pergunta_imprime_recibo", "Exibir Mensagem de Impressão do Recebimento?"),
             SN("fechamento_simples", "Tela de Fechamento Simples?"),
             SN("arredondar_ultima_casa", "Arredondar Última Casa no recebimento?"),
             SN("HABILITAR_PAGAMENTO_BANCARIO", "Habilitar pagamentos de contas através do banco?"),
             SN("HABILITAR_PAGAMENTO_MCP", "Habilitar pagamento em manutenção contas à pagar?"),
             SN("possui_gaveta", "Possui gaveta?"),
             BO("seta_impressora_padrao", "Setar Como Impressora Padrão durante a impressão"),
             BO("recibo_extrato", "Imprimir Parcelas Restantes No Extrato?"),
             BO("controlar_credito_pdv", "Possui Controle de Credito do PDV?"),
             BO("foco_botao_nao", "Foco no Botão \"Não\" da impressão no recebimento de conta"),
             BO("NAO_IMPRIME_SANGRIA_SUPRIMENTO", "Efetuar Impressão de Sangria e Suprimento"),
             BO("IMPRIMIR_TOTAL_DEVEDOR", "Imprimir Total Devedor no Final do Recibo?"),
             BO("PESQUISA_RAPIDA_RECEBIMENTO", "Utilizar Pesquisa Rápida no Recebimento"),
             BO("PEDIR_SENHA_RECEBIMENTO_CONTA", "Pedir Senha de gerente para dar baixa no contas a receber"),
             BO("manter_janela_recebimento_aberta", "Manter Janela de Recebimento Aberta?"),
             BO("IMPRIMIR_ABERTURA", "Imprimir Abertura de Caixa"),
             BO("RECEBER_PELO_MANUTENCAO", "Habilitar Recebimento no Manutanção de Contas a receber"),
             BO("EXIBIR_JUROS_RECEBIMENTO", "Exibir juros parcelas no recebimento?"),
             BO("ATUALIZAR_FECHAMENTO_AUTOMATICAMENTE", "Atualizar fechamento automáticamente?"),
             BO("PERGUNTAR_CALCULAR_JUROS", "Perguntar se deseja calcular juros \"Abrir conta\""),
             BO("ABRIR_CAIXA_COM_VALORES_ULTIMO_FECHAMENTO", "Abrir caixa com valores do último fechamento?"),
             BO("TRAVAR_CAMPOS_DE_ABERTURA", "Travar edição de campos na abertura?"),
         }},
    };
    // The static object lives until the program ends, so the reference may be kept. An editor
    // copies the list in its constructor and works on that copy.
    return p;
}

// The 19 columns that ImportarDaEstacao1 copies from station 1. All of them are bound on the cash
// page, but the page has more: a setting added there is not copied unless it is named here too,
// and until then the station keeps its own value, or the table's default when the row is inserted.
// The station column must stay out: the insert already names it, and the update would turn the
// station's number into 1.
const QStringList& ColunasImportadasCaixa()
{
    // The adjacent literals form one text that is cut at each space. Each line but the last
    // therefore ends in a space; without it porta and outra_impressora would merge into one
    // unknown column. Two spaces together would produce an empty name and break the SQL list. The
    // names go into the statement unquoted, so they have to be plain identifiers.
    static const QStringList c = QStringLiteral(
                                     "juros_mensal dias_carencia tipo_rec_parc pergunta_cheque_pre impressora porta "
                                     "outra_impressora mensagem1 mensagem2 extrato gaveta recibo extrato_cliente "
                                     "recibo_parcela parcela_referente numero_linhas_pular dias_carencia_multa juros_multa "
                                     "salario_minimo")
                                     .split(QLatin1Char(' '));
    // The order has no effect on the copy, since the same joined list names both the columns
    // written and the columns read. It only has to be the same within one call, which a constant
    // list ensures.
    return c;
}

// Eleven pages over ten tables: the two sale pages share parametros_venda and the set
// "ParametrosVendas", so they edit one row, and Campo searches both. The rules in EditorParametros
// refer to columns by name: the mechanic and electrician boxes and the starting codes are on the
// first sale page, the second-copy boxes on the other, and the service boxes on the quotation
// page. A binding can move between the sale pages freely, but not to a page of another table.
const std::vector<Pagina>& PaginasMovimentacao()
{
    // The text in itens depends on the control. For codigo_vendedor and codigo_cliente it names
    // the table where Definir looks up the code, which must have the columns codigo and nome; for
    // the audio file it is a file filter, whose "|" does not separate items. The quotation page
    // binds bloquear_cliente and senha_manutencao_orcamento twice, so each pair shows and changes
    // one value. Odd spellings such as euipamentos_cliente and garantia_serviço are column names
    // and stay as the table has them. The SPC and SMS pages end with an extra text on hiring the
    // service.
    static const std::vector<Pagina> p{
        {"Geral", "ParametrosGerais", "PARAMETROS_GERAIS_MOVIMENTO",
         {
             ES("modo_arredondamento", "Valor Total Produto Modo", kModo),
             VL("valor_debito_ate1", "Débito Até: linha 1"),
             VL("valor_debito_ate2", "Débito Até: linha 2"),
             VL("valor_debito_ate3", "Débito Até: linha 3"),
             VL("valor_debito_ate4", "Débito Até: linha 4"),
             BO("retira_mensagem_relatorio_cobranca", "Retirar mensagem referente a multas do relatório de cobrança."),
             BO("trabalhar_comprimento_vendas_orcamentos", "Trabalhar com comprimento vendas e orçamentos."),
         }},
        {"Venda 01", "ParametrosVendas", "PARAMETROS_VENDA",
         {
             SN("TRABALHAR_COM_SERVICOS", "Trabalhar com Serviços?"),
             SN("exibir_status_debito", "Exibir Status Débito Cliente?"),
             SN("promocao_somente_avista", "Preço Promocional a Prazo?"),
             SN("aplicar_juros", "Aplicar Juros Nas Parcelas?"),
             SN("MOSTRA_IMAGEM_PRODUTO", "Mostrar Imagem do Produto?"),
             SN("avisar_venda_lancada", "Avisar Quando Lançar Venda?"),
             SN("incluir_produto_automaticamente", "Adicionar Próximo Item Automaticamente?"),
             SN("arredondar_valor", "Arredondar Valor Das Parcelas?"),
             SN("cORTAR_PAPEL", "Cortar Papel Automáticamente?"),
             SN("permitir_alterar_nome_servico", "Permitir Alterar Nome Serviço?"),
             SN("permitir_alterar_nome_produto", "Permitir Alterar Nome Produto?"),
             SN("mostra_desconto_produto", "Mostrar Desconto por Produto?"),
             SN("permitir_produto_sem_estoque", "Permitir Produto Sem Estoque?"),
             SN("PEDIR_SENHA_ALTERAR_VALORUN", "Pedir Senha Alterar Valor Produto?"),
             ComDica(SN("pedir_senha_estorno", "Pedir Senha quando Estornar a Venda?"), kDicaEstornoVenda),
             SN("permite_alterar_preco_un", "Permitir Alterar Preço Unitário Do Produto?"),
             SN("permitir_alterar_preco_servico", "Permitir Alterar Preço Unitário Do Serviço?"),
             SN("ajustar_parcelas", "Alterar Uma Parcela E Ajustar As Demais Automaticamente?"),
             SN("iniciar_codigo_vendedor", "Vendedor Preenchido?"),
             {"codigo_vendedor", "Código do vendedor", C::Codigo, K::Direto, "vendedores", 9},
             SN("iniciar_codigo_cliente", "Cliente Preenchido?"),
             {"codigo_cliente", "Código do cliente", C::Codigo, K::Direto, "clientes", 9},
             SN("mostrar_campos_impostos", "Mostrar Campos Dos Impostos (Usado para SAT e NFCe)?"),
             SN("controlar_cartoes", "Controlar Cartões e Cheques?"),
             SN("foco_documento", "Foco no botão Documento?"),
             SN("incluir_mecanico", "Incluir Mecânicos? (na venda: mecânico e veículo na tela, na venda e os da OS exportada)"),
             SN("botao_com_sem_nota", "Incluir botão Com/Sem Nota?"),
             {"INICIAR_VENDA_TIPO", "Iniciar Venda A PRAZO ?", C::Marca, K::PV},
             BO("IMPRIMIR_PARCELAS_CARTAO", "Imprimir parcelas cartão?"),
             BO("IMPRIMIR_PARCELAS_CHEQUE", "Imprimir parcelas cheque?"),
             BO("controlar_kits", "Controlar Kits?"),
             BO("gerar_nfe", "Gerar NFE ?"),
             BO("iniciar_pedido", "Iniciar como Pedido ?"),
             BO("exibir_ml", "Exibir Margem Lucro?"),
             SN("campo_custo", "Mostrar Campo Custo?"),
             BO("utilizar_status_servico", "Utilizar Status no Serviço ?"),
             BO("utilizar_historico_produto", "Utilizar Histórico no produto?"),
             BO("calcula_qtd", "Calcular Qtd pelo Valor Total ?"),
             BO("permite_qtd_negativa", "Permitir venda com quantidade negativa?"),
             SN("mesclar_tabelapreco_no_produto", "Mesclar nome da Tabela de preços com descrição do produto?"),
             BO("permite_alterar_data", "Permitir alterar data na venda?"),
             BO("exibir_botoes_or_os", "Exibir Botões Condicional,OS e OR"),
             BO("INICIAR_DESCONTO_PORC", "Iniciar Desconto em %?"),
             BO("recalcula_valor_venda", "Recalcular valores da venda na tela de pagamento?"),
             BO("foco_pagamento_desconto", "Foco no Pagamento a Vista no Desconto?"),
             BO("pesquisa_simples_cliente", "Pesquisa Simples de Cliente"),
             BO("pesquisa_OS_documento", "Não Pesquisar OS no Campo Documento?"),
             BO("PESQUISA_AVANCADA_PRODUTOS", "Pesquisa Avançada de Produtos"),
             BO("PESQUISA_CONDICIONAL", "Pesquisar Condicionais antes de Importar"),
             BO("IMPRIMIR_CHAMADA", "Imprimir Produtos Chamada"),
             BO("CONTROLE_VENCIMENTO_SIMPLES", "Controle simples de Vencimento?"),
             SN("incluir_eletricista", "Incluir Eletricista?"),
             BO("tirar_ncm_cfop_vendap", "Retirar NCM,CFOP da Impressão da Venda"),
             BO("CONVERTE_VENDA_CARTAO_AUTOMATICAMENTE_FISCAL", "Converter venda no cartão automáticamente para fiscal?"),
             BO("travar_foco_codigo_produto", "Travar foco no código do produto?"),
             BO("modo_pdv", "Habilitar modo PDV"),
             BO("EXIGE_OBS", "Exigir preenchimento de Observações"),
             BO("PERGUNTAR_GERAR_NOTA_PROMISSORIA", "Perguntar para gerar notas promissórias?"),
             BO("totaliza_qtd_produtos", "Totalizar quantidade de produtos?"),
             BO("pergunta_vale_troca", "Perguntar para impressão de vale troca?"),
             BO("CONVERTE_VENDA_PIX_AUTOMATICAMENTE_FISCAL", "Converter venda no PIX automáticamente para fiscal?"),
             BO("baixar_estoque", "Baixar estoque?"),
             BO("habilita_comissao", "Habilitar Comissao no Pagamento"),
             BO("SELECIONA_IMPRESSORA_VENDA", "Mostrar Setup de Impressoras?"),
             BO("IMPRIMIR_SENHA_PARA_RETIRADA", "Imprimir senha para retirada?"),
         }},
        {"Venda 02", "ParametrosVendas", "PARAMETROS_VENDA",
         {
             {"acima_prazo", "Prazo Maior Que", C::Digitos, K::Direto, nullptr, 3},
             ES("bloquear_cliente", "Bloquear Cliente Com Situação Irregular?", "Sim=S|Não=N|Não mostrar Bloqueio=B"),
             TX("mensagem1", "Mensagem Do Cupom De Recibo: linha 1"),
             TX("mensagem2", "Mensagem Do Cupom De Recibo: linha 2"),
             TX("mensagem3", "Mensagem Do Cupom De Recibo: linha 3", 48),
             TX("mensagem4", "Mensagem Do Cupom De Recibo: linha 4", 48),
             ME("mensagem5", kMensagem, 277),
             ES("imprimir_etiqueta", "Usar Impressora Etiqueta", kSimNao),
             IM("impressora_etiqueta", "Impressora Etiqueta"),
             impressoraRecibos("00 - Não Imprimir Recibo|01 - Padrão Windows|02 - Bematech MP20MI|03 - Outra Impressora|"
                               "04 - Generico|05 - Lx-300|06 - Generica 40 Colunas"),
             {"numero_linhas_pular", "QTD Linhas Pular", C::Digitos, K::Direto, nullptr, 3},
             NI("numero_vias", "Nº de Vias(Imprimir)"),
             IM("outra_impressora", "Outra Impressora"),
             PA("parcelamento_padrao", "Parcelamento Padrão Para Vendas A Prazo"),
             {"porta", "Tam. da Fonte", C::Lista, K::CodigoDois, kFonte},
             ES("tipo_juros", "Tipo De Juros Aplicar Nas Parcelas", "Simples=S|Composto=C", "S"),
             VL("total_desconto_permitido", "Total % Desconto Permitido"),
             VL("valor_juros", "% Juros"),
             NI("dias_carencia", "Dias de Carência"),
             SN("imprimir_promissoria_generica", "Imprimir promissória nas vendas a prazo Generica?"),
             BO("imprimir_meia_folha", "Imprimir Meia A4 se for impressão a Jato de Tinta?"),
             BO("OMITIR_DOCS", "Omitir Docs Emitente na impressão?"),
             BO("imprimir_vale_presente", "Imprimir Vale presentes?"),
             SN("imprimir_formas_pagto", "Imprimir Somente as Formas de Pagamento Maiores que \"0\"?"),
             SN("imprimir_promissoria", "Imprimir promissória nas vendas a prazo Jato de Tinta?"),
             SN("IMPRIMIR_LOCALIZACAO_PRODUTOS", "Imprimir localização e referências dos produtos ?"),
             BO("seta_impressora_padrao", "Setar Como Impressora Padrão durante a impressão ?"),
             BO("pergunta_imprimir_segunda_via", "Perguntar se Deseja Imprimir Segunda via?"),
             BO("segunda_via_pedido", "Imprimir 2ª via como pedido?"),
             SN("IMPRIMIR_VALE_TROCA", "Imprimir vale troca?"),
             SN("pergunta_botao_imprimir_vista", "Pergunta Imprimir Venda à Vista Com o Foco no Botão \"Sim (x)\"!"),
             SN("pergunta_botao_imprimir_prazo", "Pergunta Imprimir Venda à Prazo Com o Foco no Botão \"Sim (x)\"!"),
             BO("IMPRIMIR_TOTAL_DEVEDOR", "Imprimir Total Devedor no Final do Recibo?"),
             BO("IMPRIMIR_DEPARTAMENTO", "Imprimir departamentos?"),
             BO("IMPRIMIR_AUTOMATICAMENTE", "Imprimir automáticamente a venda \"Pedido\"?"),
             BO("IMPRIMIR_AUTOMATICAMENTE_FISCAL", "Imprimir automáticamente a venda \"Fiscal\"?"),
             BO("mostrar_preview_apos_impressao_cupom", "Mostrar preview após impressão de cupom?"),
             BO("habilita_assinatura_impressao_venda", "Adicionar Campo de Assinatura para o Cliente?"),
         }},
        {"Condicional", "ParametrosCondicional", "PARAMETROS_CONDICIONAL",
         {
             ES("bloquear_cliente", "Bloquear Cliente Com Situação Irregular", kNaoSim, "N"),
             ES("exibir_status_debito", "Exibir Status Débito Cliente", kNaoSim, "N"),
             ES("permite_alterar_preco_un", "Permitir Alterar Preço Unitário Do Produto", kNaoSim, "N"),
             impressoraRecibos(kImpressoraCurta),
             IM("outra_impressora", "Outra Impressora"),
             TX("mensagem1", "Mensagem Do Cupom De Recibo: linha 1"),
             TX("mensagem2", "Mensagem Do Cupom De Recibo: linha 2"),
             ME("mensagem3", kMensagem, 277),
             {"numero_linhas_pular", "QTD Linhas Pular", C::Digitos, K::Direto, nullptr, 3},
             ES("preco_v_p", "Buscar Preço à", "VISTA=V|PRAZO=P", "V"),
             SN("incluir_produto_automaticamente", "Adicionar Próximo Item Automaticamente?"),
             BO("senha_manutencao_condicional", "Pedir Senha na Manutenção de Condicional?"),
             BO("MOSTRAR_PRECO_PRAZO", "Mostrar Preço a Prazo"),
             BO("impressao_por_categoria", "Impressão condicional por categoria"),
             NI("numero_vias", "Nº de Vias(Imprimir)"),
             BO("permitir_alterar_informacoes_data_retroativa", "Permitir alterar informações de data retroativa"),
             BO("avisar_produto_sem_estoque", "Avisar produto sem estoque?"),
             BO("exibir_grupo_produtos", "Exibir grupo de produtos?"),
             ES("coluna_pesquisa_padrao_produto", "Coluna padrão para pesquisa de produtos", "Código=1|Nome=2|Referência=3",
                "1"),
             {"caminho_audio_confirmacao", "Caminho áudio confirmação", C::Arquivo, K::Direto, "WAV|*.WAV"},
             IT("porta", "Tam. da Fonte", kFonte),
             BO("imprimir_relatorio_vendedores", "Pedir para Imprimir Relatório de Vendedores?"),
             BO("liberar_alteracao", "Liberar Inclusão de Produtos (NÃO RECOMENDADO)"),
             BO("INICIAR_COMODATO", "Iniciar condicional como comodato?"),
         }},
        {"Orçamentos", "ParametrosOrcamentos", "PARAMETROS_ORCAMENTO",
         {
             impressoraRecibos(kImpressoraCurta),
             IM("outra_impressora", "Outra Impressora"),
             {"qtd_dias_validade_precos", "QTD Dias Validade Preços", C::Digitos, K::Direto, nullptr, 3},
             {"numero_linhas_pular", "QTD Linhas Pular", C::Digitos, K::Direto, nullptr, 3},
             TX("mensagem1", "Mensagem Do Cupom De Recibo: linha 1"),
             TX("mensagem2", "Mensagem Do Cupom De Recibo: linha 2"),
             NI("numero_vias", "Nº de Vias(Imprimir)"),
             SN("exibir_status_debito", "Exibir Status Débito Cliente?"),
             SN("bloquear_cliente", "Bloquear Cliente Com Situação Irregular?"),
             SN("permite_alterar_preco_un", "Permitir Alterar Preço Unitário Do Produto?"),
             SN("permitir_alterar_nome_produto", "Permitir Alterar Nome Produto?"),
             SN("trabalho_servico", "Trabalhar Com Serviços?"),
             SN("altera_nome_servico", "Permitir Alterar Nome Serviço?"),
             SN("incluir_parcelas", "Adicionar Parcelas no Orçamento?"),
             BO("exibir_ml", "Exibir Margem Lucro?"),
             SN("pedir_senha_alterar_valorun", "Pedir Senha Alterar Valor Produto?"),
             BO("campo_custo", "Mostrar Campo Custo?"),
             BO("senha_manutencao_orcamento", "Pedir Senha na Manutenção de Orçamento?"),
             BO("permitir_produto_sem_estoque", "Permitir Produto Sem Estoque?"),
             BO("permite_qtd_negativa", "Permitir orçamento com quantidade negativa?"),
             ES("bloquear_cliente", "Bloquear Cliente Com Situação Irregular? (modo)", "Sim=S|Não=N|Não mostrar Bloqueio=B"),
             NI("dias_carencia", "Dias de Carência"),
             BO("retirar_estoque", "Retirar Produto do Estoque ?"),
             BO("senha_manutencao_orcamento", "Pedir Senha Importar Orçamento"),
             SN("retirar_razaos_folha_a4", "Retirar Razão Social do Orçamento Folha A4"),
             IT("porta", "Tam. da Fonte", kFonte),
             SN("incluir_produto_automaticamente", "Adicionar Próximo Item Automaticamente?"),
             BO("PERGUNTAR_IMPRIMIR_PRECO_VISTA", "Perguntar para exibir preço a vista?"),
             BO("liberar_alteracao", "Liberar Inclusão de Produtos e Serviços (NÃO RECOMENDADO)"),
         }},
        {"Ordem De Serviço", "ParametrosOs", "PARAMETROS_OS",
         {
             impressoraRecibos(kImpressoraCurta),
             IM("outra_impressora", "Outra Impressora"),
             {"qtd_dias_validade_precos", "QTD Dias Validade Preços", C::Digitos, K::Direto, nullptr, 3},
             TX("mensagem1", "Mensagem Comunicado 1: linha 1", 53),
             TX("mensagem2", "Mensagem Comunicado 1: linha 2", 53),
             TX("mensagem3", "Mensagem Comunicado 1: linha 3", 53),
             TX("mensagem4", "Mensagem Comunicado 2: linha 1", 53),
             TX("mensagem5", "Mensagem Comunicado 2: linha 2", 53),
             TX("mensagem6", "Mensagem Comunicado 2: linha 3", 53),
             SN("permite_alterar_preco_un", "Permitir Alterar Preço Unitário Do Produto?"),
             SN("bloquear_cliente", "Bloquear Cliente Com Situação Irregular?"),
             SN("exibir_status_debito", "Exibir Status Débito Cliente?"),
             SN("permitir_alterar_nome_produto", "Permitir Alterar Nome Produto?"),
             ComDica(SN("incluir_mecanico", "Incluir Mecânico? (na OS: mecânico e veículo na ordem e na sua impressão)"),
                     kDicaMecanicoOs),
             {"numero_linhas_pular", "QTD Linhas Pular", C::Digitos, K::Direto, nullptr, 3},
             SN("trabalhar_visitas_clientes", "Trabalhar com Ficha de Visitas?"),
             IT("porta", "Tam. da Fonte", kFonte),
             ME("descricao_defeito", "Descrição do Defeito", 255),
             ME("euipamentos_cliente", "Equipamentos Do Cliente", 255),
             BO("permitir_alterar_nome_servico", "Permitir Alterar Nome Serviço?"),
             BO("qtd_servico", "Habilitar Quantidade no Serviço?"),
             BO("pesquisa_produtos_aberta", "Manter Pesquisa de Produtos Ativo Após Incluir Novo Produto?"),
             BO("pesquisa_veiculos_aberta", "Abrir Pesquisa de Veiculos Após Selecionar Cliente?"),
             BO("garantia_serviço", "Incluir Termos de Garantia Sobre o Serviço na Impressão?"),
             BO("senha_celular", "Incluir Campo para Senha de Celular na Impressão?"),
             BO("ALTERAR_NUMERO_PARA_PLACA_LISTAGEM", "Alterar de numero para placa na listagem?"),
             BO("incluir_eletricista", "Incluir Eletricista?"),
             BO("verificar_vinculo_mecanico", "Verificar se Serviço está Vinculado a um Mecanico?"),
             BO("ABRIR_PESQUISA_VEICULO_NOVA_OS", "Abrir pesquisa de veiculos automáticamente ao incluir nova OS?"),
         }},
        {"Cartão", "ParametrosCartao", "PARAMETROS_CARTAO", paginaCartao()},
        {"Consulta SPC", "ParametrosSPC", "PARAMETROS_SPC",
         {
             ES("exibebotaovenda", "Mostrar Botão de Consulta na Venda?", kSimNao, "N"),
             TX("codigo_acesso", "Dados do Login: Código de Acesso", 20),
             SE("senha_acesso", "Dados do Login: Senha de Acesso"),
             TX("CODIGO_CONSULTA", "Dados do Login: Código da Consulta", 4),
         },
         "A consulta ao SPC é um serviço cobrado à parte, por consulta realizada, pela entidade de proteção ao crédito. "
         "Para contratá-lo, procure a entidade de sua cidade (associação comercial ou CDL), assine o contrato de consulta "
         "e informe aqui o código de acesso, a senha e o código da consulta que ela fornecer."},
        {"Envio de SMS", "ParametrosSMS", "PARAMETROS_SMS",
         {
             TX("email", "Dados do Login: EMAIL", 60),
             SE("senha", "Dados do Login: Senha de Acesso"),
             TX("codpessoa", "Dados do Login: Código da Conta", 20),  // the gateway request's codpessoa
         },
         "O envio de SMS aos clientes é um serviço cobrado à parte, por mensagem enviada, pela empresa de envio contratada. "
         "Para usá-lo, faça o cadastro na empresa de envio, adquira um pacote de mensagens e informe aqui o e-mail e a "
         "senha de acesso da conta criada."},
        {"Boleto", "ParametrosBoletos", "PARAMETROS_BOLETO",
         {
             TX("especie", "Espécie Docto", 3),
             TX("moeda", "Moeda", 3),
             IT("aceite", "Aceite", "SIM|NÃO"),
             TX("carteira", "Carteira", 3),
             {"instrucao1", "Códigos Instruções: linha 1", C::Digitos, K::Direto, nullptr, 100},
             {"instrucao2", "Códigos Instruções: linha 2", C::Digitos, K::Direto, nullptr, 100},
             {"instrucao3", "Códigos Instruções: linha 3", C::Digitos, K::Direto, nullptr, 100},
             ME("mensagem", "Mensagem", 250),
             {"path_bancos", "Pasta onde Serão Salvos os Arquivos de Bancos", C::Pasta, K::Direto},
             VL("valor_juros_mora", "Mora"),
             VL("valor_porc_juros_multa", "Multa"),
             VL("valor_porc_desconto", "Desconto"),
             VL("valor_porc_abatimento", "Abatimento"),
             NI("dias_protesto", "Dias Protestar"),
             NI("dias_multa", "(+) Dias Multa"),
             NI("dias_desconto", "(-) Dias Desconto"),
             NI("dias_abatimento", "(-) Dias Abatimento"),
             ES("TIPO_DIAS_PROTESTO", "Protestar Dias", "Corridos=C|Úteis=U"),
             IT("layout", "Layout", "Carne|Fatura|Padrao|PadraoEntrega"),
             BO("desconto_em_reais", "Utilizar desconto em reais ?"),
             IT("cnab", "CNAB", "240|400"),
         }},
        {"Balança", "ParametrosBalanca", "PARAMETROS_BALANCA",
         {
             {"modelo", "Balança CheckCout: Modelo", C::Modelo, K::Direto},
             NI("data", "Balança CheckCout: Data"),
             NI("baud", "Balança CheckCout: Baud"),
             TX("porta", "Balança CheckCout: Porta", 20),
             NI("numero_leitura", "Balança CheckCout: Nº Leitura"),
             BO("converter_kg_un", "Permitir conversão de KG para UN"),
             NI("identificador_codigo_balanca", "Número Identificador Código Balança"),
             NI("posicao_inicial_valor", "Posição Inicial Valor Total Produto Na Etiqueta Da Balança"),
             NI("posicao_inicial_codigo", "Posição Inicial Código Produto Na Etiqueta Da Balança"),
             NI("posicao_final_codigo", "Tamanho Do Código Produto Na Etiqueta Da Balança"),
             NI("posicao_final_valor", "Tamanho Do Valor Total Produto Na Etiqueta Da Balança"),
             NI("tamanho_codigo_barras", "Tamanho do código de barras"),
         }},
    };
    // The page order also decides the order in which the tables are read and saved, since tabelas
    // keeps the first appearance of each. Stations that save at the same time therefore lock their
    // rows in the same sequence. A new page for a table already listed adds no further read or
    // write.
    return p;
}

// Two pages, each with its own table, for whichever station EditorPDV has selected. A new station
// gets a row in both, even if only one page was filled in, because the editor inserts each row
// marked as new. A third table, parametros_sat_pdv, has no page: EditorPDV adds and deletes its
// row by name. If a page with another table is added here, Excluir needs that table in its own
// list, or its rows would outlive the station.
const std::vector<Pagina>& PaginasPDV()
{
    // Two columns appear twice on the first page. arredondar_valor has a box and a choice from
    // kModo, and permitir_produto_sem_estoque has two boxes, the later one marked "(pagamento)".
    // Both controls of a pair work on the same stored value, and code that asks for a column
    // without a position gets the earlier binding, so swapping them changes what such a caller
    // receives. On the scale page the posicao_final columns carry captions that ask for a size, so
    // what the user enters there is a length and not an end position.
    static const std::vector<Pagina> p{
        {"Configurações PDV", "ParametrosPDV", "PARAMETROS_PDV",
         {
             SN("cORTAR_PAPEL", "Cortar Papel Automáticamente?"),
             SN("arredondar_valor", "Arredondar Valor Das Parcelas?"),
             SN("permitir_produto_sem_estoque", "Permitir Produto Sem Estoque?"),
             IT("impressora", "Modelo de Impressão", "00 - Não Imprimir Recibo|01 - Generica"),
             TX("mensagem1", "Mensagem Do Cupom De Recibo: linha 1", 48),
             TX("mensagem2", "Mensagem Do Cupom De Recibo: linha 2", 48),
             TX("mensagem3", "Mensagem Do Cupom De Recibo: linha 3", 48),
             TX("mensagem4", "Mensagem Do Cupom De Recibo: linha 4", 48),
             PA("parcelamento_padrao", "Parcelamento Padrão Para Vendas A Prazo"),
             ES("bloquear_cliente", "Bloquear Cliente Com Situação Irregular?", kSimNao),
             ES("arredondar_valor", "Valor Total Produto Modo", kModo),
             {"porta", "Tamanho da Fonte", C::Lista, K::CodigoDois, kFonte},
             IM("outra_impressora", "Impressora"),
             BO("iniciar_pedido", "Iniciar como Pedido ?"),
             SN("permitir_produto_sem_estoque", "Permitir Produto Sem Estoque? (pagamento)"),
             SN("controlar_cartoes", "Controlar Cartões e Cheques?"),
             SN("mostrar_imagem_produto", "Mostrar Imagem do Produto?"),
             SN("imprimir_promissoria", "Imprimir promissória nas vendas a prazo?"),
             {"numero_linhas_pular", "QTD Linhas Pular", C::Digitos, K::Direto, nullptr, 3},
             VL("total_desconto_permitido", "Total % Desconto Permitido"),
             SN("pergunta_botao_imprimir_prazo", "Pergunta Imprimir Venda à Prazo Com o Foco no Botão \"Sim (x)\"!"),
             SN("pergunta_botao_imprimir_vista", "Pergunta Imprimir Venda à Vista Com o Foco no Botão \"Sim (x)\"!"),
             NI("numero_vias", "Nº de Vias(Imprimir)"),
             BO("IMPRIMIR_PARCELAS_CARTAO", "Imprimir parcelas cartão?"),
             BO("IMPRIMIR_PARCELAS_CHEQUE", "Imprimir parcelas cheque?"),
             {"extrato_cliente", "Imprime Dados Adicionais Do Cliente?", C::Marca, K::IN},
             SN("ajustar_parcelas", "Alterar Uma Parcela E Ajustar As Demais Automaticamente?"),
             BO("pergunta_imprimir", "Exibir Mensagem para Impressão?"),
             BO("controlar_credito_pdv", "Possui Controle de Credito do PDV?"),
             BO("foco_desconto", "Abrir pagamento com foco no campo Desconto?"),
             BO("busca_parcela", "Buscar Parcelamento no Cadastro do Cliente?"),
             NI("dias_carencia", "Dias de Carência"),
             ES("prioridade_valor_venda", "Prioridade de valor na Venda:", "PROMOÇÃO=P|GELADO=G"),
             {"PLANO_FUNDO", "Plano de Fundo", C::Imagem, K::Direto,
              "Arquivos (*.jpg;*.jpe;*.jpeg;*.png;*.bmp)|*.jpg;*.jpe;*.jpeg;*.png;*.bmp"},
         }},
        {"Configurações Balança", "ParametrosBalancaPDV", "PARAMETROS_BALANCA_PDV",
         {
             NI("identificador_codigo_balanca", "Número Identificador Código Balança"),
             NI("posicao_inicial_codigo", "Posição Inicial Código Produto Na Etiqueta Da Balança"),
             NI("posicao_final_codigo", "Tamanho Do Código Produto Na Etiqueta Da Balança"),
             NI("posicao_inicial_valor", "Posição Inicial Valor Total Produto Na Etiqueta Da Balança"),
             NI("posicao_final_valor", "Tamanho Do Valor Total Produto Na Etiqueta Da Balança"),
         }},
    };
    // The list does not depend on the station: EditorPDV starts with station 0 and changes only
    // its number when another is chosen, while the pages stay the same.
    return p;
}

}  // namespace parametroscaixa
