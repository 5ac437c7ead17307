/*
 * Describes the work tables a service-order desk fills for its station and reads that station's
 * settings into one struct. A single static descriptor lists the tables, and each Rascunho is made
 * from it plus a station number, so stations share the layout and differ by the number. The
 * settings come from two parameter rows read for the same station: nearly all from parametros_os,
 * the rounding mode from parametros_gerais_movimento. ConfigOs is returned by value, so a settings
 * change made later is seen only after another call to Ler.
 */
#include "orders/service/tabelas_os.h"

#include "cash/contexto_caixa.h"

namespace orders::servico {

// The position of each entry is its TabelaOs value: OS1_ is kCabecalho (0) and OSAnexos_ is
// kAnexos (4). Reordering or inserting an entry without changing the enum makes callers address
// the wrong table.
const DescritorRascunho& DescritorOrdemServico()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. An entry has either a source table (os1) or its own column list, the other being
    // empty. The ALTER makes a header row inserted without NUMERO get 0.
    static const DescritorRascunho d{
        QStringLiteral("ordem de serviço"),
        610210,
        {
            {QStringLiteral("OS1_"), QStringLiteral("os1"), QString(),
             {QStringLiteral("ALTER TABLE %1 ALTER COLUMN NUMERO SET DEFAULT 0")}},
            {QStringLiteral("OS2_"), QString(),
             QStringLiteral("(pk serial primary key, codigo_produto bigint, nome_produto varchar(100), un varchar(4), "
                            "custo_un numeric(14,2), qtd numeric(10,3), valor_un_vista numeric(14,2), "
                            "valor_total_vista numeric(14,2), valor_un_prazo numeric(14,2), valor_total_prazo "
                            "numeric(14,2), aliquota varchar(2), icms numeric(6,2), codigo_string varchar(200), "
                            "pk_orcamentos2 integer, numero_orcamentos1 integer)"),
             {}},
            {QStringLiteral("OS3_"), QString(),
             QStringLiteral("(pk serial primary key, codigo_servico bigint, nome_servico varchar(100), valor_servico "
                            "numeric(14,2), aliquota_servico varchar(2), qtd numeric(10,3), valor_total numeric(14,2), "
                            "abre_agenda_os boolean, pk_orcamentos2 integer, numero_orcamentos1 integer)"),
             {}},
            {QStringLiteral("OSMec_"), QString(),
             QStringLiteral("(pk serial primary key, codigo_mecanico integer, nome_mecanico varchar(100), comissao "
                            "numeric(14,2), os3_pk integer)"),
             {}},
            {QStringLiteral("OSAnexos_"), QString(),
             QStringLiteral("(pk serial primary key, descricao varchar(200), nome_arquivo varchar(100), arquivo bytea)"),
             {}},
        }};
    return d;
}

// The returned object is built anew on each call; only the descriptor behind it is shared.
Rascunho TabelasOrdemServico(int estacao) { return Rascunho(DescritorOrdemServico(), estacao); }

ConfigOs ConfigOs::Ler(QSqlDatabase db, int estacao)
{
    ConfigOs c;
    const auto o = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_os"), db, estacao);
    const auto g = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_gerais_movimento"), db, estacao);
    c.bloquearCliente = o.Logico(QStringLiteral("bloquear_cliente"));
    c.permiteAlterarPreco = o.Logico(QStringLiteral("permite_alterar_preco_un"));
    c.permiteAlterarNomeProduto = o.Logico(QStringLiteral("permitir_alterar_nome_produto"));
    c.permiteAlterarNomeServico = o.Logico(QStringLiteral("permitir_alterar_nome_servico"));
    c.incluirMecanico = o.Logico(QStringLiteral("incluir_mecanico"));
    c.incluirEletricista = o.Logico(QStringLiteral("incluir_eletricista"));
    c.qtdServico = o.Logico(QStringLiteral("qtd_servico"));
    c.verificarVinculoMecanico = o.Logico(QStringLiteral("verificar_vinculo_mecanico"));
    c.placaNaListagem = o.Logico(QStringLiteral("alterar_numero_para_placa_listagem"));
    c.abrirPesquisaVeiculoNovaOs = o.Logico(QStringLiteral("abrir_pesquisa_veiculo_nova_os"));
    c.pesquisaVeiculosAberta = o.Logico(QStringLiteral("pesquisa_veiculos_aberta"));
    c.pesquisaProdutosAberta = o.Logico(QStringLiteral("pesquisa_produtos_aberta"));
    // This column name is spelled with a cedilla, unlike its neighbours, and has to stay so to
    // match.
    c.garantia = o.Logico(QStringLiteral("garantia_serviço"));
    c.senhaCelular = o.Logico(QStringLiteral("senha_celular"));
    c.validadePrecos = o.Inteiro(QStringLiteral("qtd_dias_validade_precos"), 0);
    c.impressora = o.Texto(QStringLiteral("impressora"));
    c.porta = o.Texto(QStringLiteral("porta"));
    c.outraImpressora = o.Texto(QStringLiteral("outra_impressora"));
    c.linhasPular = o.Inteiro(QStringLiteral("numero_linhas_pular"), 0);
    // Appended in order, so mensagem1 is at index 0 and mensagem6 at index 5.
    for (int i = 1; i <= 6; ++i) c.mensagens << o.Texto(QStringLiteral("mensagem%1").arg(i));
    // Taken from g, the general movement row, not from the service-order row.
    c.modoArredondamento = UFuncoesCaixa::ModoArredondamentoEstacao(g);
    return c;
}

}  // namespace orders::servico
