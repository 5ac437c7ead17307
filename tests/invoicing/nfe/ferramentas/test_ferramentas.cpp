// The NF-e service tools against the loopback authority and a real database: the service status and
// its window, the store's numbering (refused at or below the highest, the skipped numbers named),
// the duplicate fix (each refusal, then one recording with the stock once) and the profile rules
// (one row, none when cancelled).

#include "../gerencia_fixture.h"

#include "invoicing/nfe/ferramentas/ajuste_duplicidade_nfe.h"
#include "invoicing/nfe/ferramentas/numeracao_nfe.h"
#include "invoicing/nfe/ferramentas/status_servico_nfe.h"
#include "invoicing/nfe/ferramentas/ui/janelas_ferramentas_nfe.h"
#include "platform/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using nfedesk::ResultadoNFe;

// Adds a file writer and a row counter to the shared fixture; db, dir, nfe, cnpj and serie are
// used below as they stand there.
class GerenciaNFeFerramentas : public gerenciatest::Gerencia {
protected:
    // Truncate makes a second write under the same name replace the first. The QFile closes on
    // return, which flushes the bytes before the caller opens the path. A failed open marks the
    // test as failed but does not stop it.
    QString escrever(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = dir.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        return caminho;
    }
    // Reads the query's single value. toInt also gives 0 for a value that is no number, so the SQL
    // passed here has to be a count.
    int linhas(const QString &sql) { return funcoes::ValorSQL(sql, {}, db).toInt(); }
};

TEST_F(GerenciaNFeFerramentas, StatusDoServicoEJanela)
{
    EXPECT_TRUE(nfeferramentas::StatusServicoNFe(*nfe).startsWith(QStringLiteral("107 - ")));

    // Has to exist before the first click. It serves both windows, so its count runs on: 0 after
    // the good answer, 1 after the failing one.
    platform::ScriptedMessageBox caixas;
    // The window takes its query as a callable, which lets the second window below swap in one
    // that throws. This one configures a fresh component on each call instead of sharing the
    // fixture's.
    nfeferramentas::TFrmStatusServico janela(QStringLiteral("Status do Serviço NFe"), [this] {
        RIDOzNFe c;
        configurar(c, moNFe);
        return nfeferramentas::StatusServicoNFe(c);
    });
    // The result is read straight after the click with no event loop run in between, so the query
    // has to finish inside the click handler.
    janela.Botao()->click();
    EXPECT_TRUE(janela.Status()->text().startsWith(QStringLiteral("107 - "))) << qPrintable(janela.Status()->text());
    EXPECT_EQ(janela.Botao()->text(), QStringLiteral("Clique Aqui para verificar o Serviço"));
    EXPECT_TRUE(janela.Botao()->isEnabled());
    EXPECT_EQ(caixas.count(), 0);

    // The exception must stop inside the click handler: its text reaches the user in one box, and
    // the button is enabled again so the query can be retried.
    nfeferramentas::TFrmStatusServico falha(QStringLiteral("Status do Serviço NFCe"),
                                            []() -> QString { throw std::runtime_error("sem rede"); });
    falha.Botao()->click();
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("sem rede")));
    EXPECT_TRUE(falha.Botao()->isEnabled());
}

TEST_F(GerenciaNFeFerramentas, NumeracaoSoParaFrenteNomeandoOsPulados)
{
    // Store 1 has a gap from 6 to 8 and store 2 is far ahead. The expected 10 shows that the next
    // number is the store's own highest plus one, neither the first gap nor 41.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja) VALUES (5, 1), (9, 1), (40, 2)"), db);
    EXPECT_EQ(nfeferramentas::ProximoNumeroNFe(db, 1), 10);
    // 9 is the highest itself and 3 is a free number below it. Refusing 3 shows that the
    // comparison is with the highest number, not a search for a duplicate.
    for (int valor : {9, 3}) {
        const auto r = nfeferramentas::AlterarNumeracaoNFe(db, 1, valor);
        EXPECT_FALSE(r.alterada);
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("(9)"))) << qPrintable(r.mensagem);
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM nota1 WHERE loja = 1")), 2);

    // 12 counts as consumed: the message names 10 to 12 inclusive and the next number becomes 13.
    // Store 2 still gets 41, since the change is confined to one store.
    const auto r = nfeferramentas::AlterarNumeracaoNFe(db, 1, 12);
    ASSERT_TRUE(r.alterada);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("O Valor atual da Sequencia das notas foi alterado para 12")));
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("de 10 a 12"))) << qPrintable(r.mensagem);
    EXPECT_EQ(nfeferramentas::ProximoNumeroNFe(db, 1), 13);
    EXPECT_EQ(nfeferramentas::ProximoNumeroNFe(db, 2), 41);

    // the window: the next number shown, a value that is no number refused
    platform::ScriptedMessageBox caixas;
    nfeferramentas::TFrmAlteraNumNFe janela(db, 1);
    EXPECT_EQ(janela.Valor()->text(), QStringLiteral("13"));
    // Text that does not convert must end in one box and leave the sequence at 13.
    janela.Valor()->setText(QStringLiteral("treze"));
    janela.Confirmar();
    EXPECT_EQ(caixas.count(), 1);
    EXPECT_EQ(nfeferramentas::ProximoNumeroNFe(db, 1), 13);
}

TEST_F(GerenciaNFeFerramentas, AjusteDeDuplicidadeConfereAntesDeGravarUmaVez)
{
    // the authority authorised 4401, the station lost the answer: the row is "Gerada" again and the
    // authorised XML is the file at hand
    gerada(4401, 1, 44014401);
    // 4402 is never transmitted; it serves below as the wrong note for the XML of 4401.
    gerada(4402, 1, 44024402);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4401).tipo, ResultadoNFe::Tipo::Autorizada);
    // These three values must be read before the UPDATE below, which sets their columns to NULL.
    const QByteArray autorizado = coluna(4401, 1, QStringLiteral("arquivo_transmitido")).toString().toUtf8();
    const QString chave = coluna(4401, 1, QStringLiteral("chave_nfe")).toString();
    const QString protocolo = coluna(4401, 1, QStringLiteral("protocolo_nfe")).toString();
    // estoque_baixado goes back to 'N' so that the stock is due again. arquivo_gerado is left
    // alone because a refusal case below needs the XML without authorisation.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET status = 'Gerada', cstat = 0, chave_nfe = NULL, protocolo_nfe = NULL, "
                                       "recibo_nfe = NULL, arquivo_transmitido = NULL, estoque_baixado = 'N' WHERE numero = 4401"),
                        db);
    // The transmission above may already have moved stock, so the balance and the movements
    // restart from known values: 10 units and no rows.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET estoque = 10 WHERE codigo = 801"), db);
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produtos_estoque"), db);
    const QString arquivo = escrever(QStringLiteral("autorizada.xml"), autorizado);
    const UFuncoesProdutos::Sessao sessao{QStringLiteral("TESTE"), 1, QStringLiteral("TFrmAjustaDuplicidadeNFe")};
    nfeferramentas::AjusteDuplicidadeNFe ajuste(db, *nfe, cnpj, serie, sessao);

    // what the file gives, and the refusals of the file
    QString recusa;
    const auto x = ajuste.Carregar(arquivo, recusa);
    ASSERT_TRUE(x) << qPrintable(recusa);
    EXPECT_EQ(x->chave, chave);
    // The number comes back padded with zeros to 14 digits, as text.
    EXPECT_EQ(x->numero, QStringLiteral("00000000004401"));
    EXPECT_EQ(x->protocolo, protocolo);
    struct CasoArquivo {
        QString arquivo;
        QString cnpj;
        QString recusa;
    };
    // The last case reuses the file accepted above and changes only the company's CNPJ, so the
    // refusal can come from nothing else.
    const CasoArquivo arquivos[] = {
        {dir.filePath(QStringLiteral("nao-existe.xml")), cnpj, QStringLiteral("Selecione o arquivo")},
        {escrever(QStringLiteral("lixo.xml"), "isto nao e xml"), cnpj, QStringLiteral("O arquivo selecionado é inválido. Verifique!!!")},
        {arquivo, QStringLiteral("11222333000181"),
         QStringLiteral("Essa nota não foi Emitida por Sua Empresa \r Verifique se o XML Selecionado é o correto!")},
    };
    for (const CasoArquivo &c : arquivos) {
        nfeferramentas::AjusteDuplicidadeNFe a(db, *nfe, c.cnpj, serie, sessao);
        QString r;
        EXPECT_FALSE(a.Carregar(c.arquivo, r));
        EXPECT_EQ(r, c.recusa);
    }

    // the refusals of the recording: nothing written by any
    nfeferramentas::XmlDuplicidade semProtocolo = *x;
    // Only the XML is swapped; chave and protocolo in the struct stay valid. The refusal therefore
    // has to come from reading the XML, not from those fields.
    semProtocolo.xml = coluna(4401, 1, QStringLiteral("arquivo_gerado")).toString().toUtf8();
    nfeferramentas::XmlDuplicidade outroDigest = *x;
    // Alters the digest inside the authorisation and leaves the note itself as signed, so the two
    // no longer match.
    outroDigest.xml.replace(("<digVal>" + digest[chave] + "</digVal>").toUtf8(), "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal>");
    // replace does nothing when the text is not found; without this check the case would run with
    // the sound XML.
    ASSERT_NE(outroDigest.xml, x->xml);
    nfeferramentas::XmlDuplicidade adulterado = *x;
    // The reverse case: the signed content changes while the authorisation keeps its digest, so
    // the signature no longer holds.
    adulterado.xml.replace("<xNome>", "<xNome>X");
    ASSERT_NE(adulterado.xml, x->xml);
    struct CasoGravacao {
        int loja, numero, serie;
        const nfeferramentas::XmlDuplicidade *xml;
        QString inicio;
    };
    // The last three rows use the sound XML with a wrong target: another note, another series, and
    // a store that has no 4401 yet. That last one depends on the store 2 note being created only
    // after this loop.
    const CasoGravacao casos[] = {
        {1, 4401, serie, &semProtocolo, QStringLiteral("O XML selecionado não traz a autorização")},
        {1, 4401, serie, &outroDigest, QStringLiteral("A autorização do XML selecionado não corresponde")},
        {1, 4401, serie, &adulterado, QStringLiteral("A assinatura do XML selecionado não confere")},
        {1, 4402, serie, &*x, QStringLiteral("O XML selecionado é da nota 4401")},
        {1, 4401, serie + 1, &*x, QStringLiteral("O XML selecionado é da nota 4401")},
        {2, 4401, serie, &*x, QStringLiteral("Nenhuma nota foi atualizada")},
    };
    for (const CasoGravacao &c : casos) {
        nfeferramentas::AjusteDuplicidadeNFe a(db, *nfe, cnpj, c.serie, sessao);
        // Starts as true so that a false afterwards proves Atualizar wrote the flag on the refusal
        // path.
        bool gravada = true;
        const QString msg = a.Atualizar(c.loja, c.numero, *c.xml, &gravada);
        EXPECT_FALSE(gravada) << qPrintable(msg);
        EXPECT_TRUE(msg.startsWith(c.inicio)) << qPrintable(msg);
    }
    EXPECT_EQ(coluna(4401, 1, QStringLiteral("status")).toString(), QStringLiteral("Gerada"));
    EXPECT_EQ(movimentos(), 0);

    // the sound XML: recorded as a transmission records it, once
    bool gravada = false;
    EXPECT_EQ(ajuste.Atualizar(1, 4401, *x, &gravada), QStringLiteral("Dados Atualizados com sucesso!"));
    EXPECT_TRUE(gravada);
    EXPECT_EQ(coluna(4401, 1, QStringLiteral("status")).toString(), nfedesk::kStatusAutorizada);
    EXPECT_EQ(coluna(4401, 1, QStringLiteral("chave_nfe")).toString(), chave);
    EXPECT_EQ(coluna(4401, 1, QStringLiteral("protocolo_nfe")).toString(), protocolo);
    // The receipt column takes the protocol number too, and the window below shows the same value
    // in both fields.
    EXPECT_EQ(coluna(4401, 1, QStringLiteral("recibo_nfe")).toString(), protocolo);
    // The note takes 2 units of product 801: 10 less 2 leaves 8.00, with one movement.
    EXPECT_EQ(estoque(801), QStringLiteral("8.00"));
    EXPECT_EQ(movimentos(), 1);
    // The same call again is stopped by the status the first one recorded. The flag turns from
    // true to false and the movements stay at 1, so the stock does not go out twice.
    EXPECT_EQ(ajuste.Atualizar(1, 4401, *x, &gravada), QStringLiteral("Essa nota Consta como Transmitida, Cancelada ou inutilizada."));
    EXPECT_FALSE(gravada);
    EXPECT_EQ(movimentos(), 1);

    // the window: the stores with notes, smallest first; the file's fields
    gerada(4401, 2, 44034403);
    platform::ScriptedMessageBox caixas;
    // The store list is checked without any further call, so the note of store 2 has to be in the
    // table before the window is built.
    nfeferramentas::TFrmAjustaDuplicidadeNFe janela(ajuste);
    ASSERT_EQ(janela.Loja()->count(), 2);
    EXPECT_EQ(janela.Loja()->itemText(0), QStringLiteral("1"));
    janela.Arquivo()->setText(arquivo);
    janela.Carregar();
    EXPECT_EQ(janela.Chave()->text(), chave);
    EXPECT_EQ(janela.Recibo()->text(), protocolo);
    EXPECT_EQ(janela.Protocolo()->text(), protocolo);
    EXPECT_EQ(caixas.count(), 0);
}

TEST_F(GerenciaNFeFerramentas, RegrasUmaLinhaENenhumaAoCancelar)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM regras_nfe"), db);
    // RETURNING hands back the generated code in the same statement, giving the rules below a
    // profile that exists.
    const int perfil = funcoes::ValorSQL(QStringLiteral("INSERT INTO configuracao_cfop (cfop, descricao_cfop, cst_icms, cst_ipi, "
                                                        "cst_pis, cst_cofins) VALUES (5102, 'VENDA', '00', '99', '01', '01') "
                                                        "RETURNING codigo"),
                                         {}, db)
                           .toInt();
    {
        // A filled field followed by close, without Confirmar, must leave the table empty.
        nfeferramentas::TFrmRegrasNFe janela(db);
        janela.Campo(QStringLiteral("SP"))->setText(QString::number(perfil));
        janela.close();
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM regras_nfe")), 0);
    // The first round finds no row and shows SP empty; the second must show the saved profile.
    // Confirming in both and still counting one row proves that the second save replaces the
    // first.
    for (int vez = 0; vez < 2; ++vez) {
        nfeferramentas::TFrmRegrasNFe janela(db);
        EXPECT_EQ(janela.Campo(QStringLiteral("SP"))->text(), vez ? QString::number(perfil) : QString());
        // Replaces the profile search with a fixed answer, so TO is filled by Pesquisar while SP
        // is typed by hand; both ways must be saved.
        janela.pesquisarPerfil = [perfil] { return std::optional<qint64>(perfil); };
        janela.Usar()->setChecked(true);
        janela.Pesquisar(janela.Campo(QStringLiteral("TO")));
        janela.Campo(QStringLiteral("SP"))->setText(QString::number(perfil));
        janela.Confirmar();
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM regras_nfe")), 1);
    const nfeitens::RegrasNFe r = nfeitens::LerRegrasNFe(db);
    EXPECT_TRUE(r.usar);
    EXPECT_EQ(r.porEstado.at(QStringLiteral("SP")), perfil);
    EXPECT_EQ(r.porEstado.at(QStringLiteral("TO")), perfil);
    // A state left blank has no entry in the map, rather than an entry of 0.
    EXPECT_EQ(r.porEstado.count(QStringLiteral("AC")), 0u);
    EXPECT_EQ(r.possuiIp, 0);
}

} // namespace
