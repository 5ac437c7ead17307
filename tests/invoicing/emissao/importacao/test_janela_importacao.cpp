// The entry form's import buttons once the program registered the imports: entries of browsing
// like "Nova Nota", the file from the open dialog imported (the caption given back), and the
// command-file monitor's file refused while a note is being typed.

#include "importacao_fixture.h"

#include "invoicing/emissao/importacao/ui/importacoes_nfe.h"
#include "platform/messagebox.h"

#include <QPushButton>

namespace {

using namespace importacaotest;

class ImportacaoJanela : public Importacao {
protected:
    void TearDown() override
    {
        nfeemissao::RegistrarImportacoesFormNFe({});
        Importacao::TearDown();
    }
};

TEST_F(ImportacaoJanela, BotoesDasImportacoes)
{
    TNFe nfe;
    DocumentoImp(nfe, 3002);
    const QString arquivo = ArquivoImp(QStringLiteral("janela.xml"), XmlImp(nfe));
    nfeimportacao::ContextoImportacoesNFe c;
    c.cnpjEmitente = [] { return kEmitenteImp; };
    int escolhas = 0;
    c.escolherArquivo = [&](QWidget*) {
        ++escolhas;
        return escolhas == 1 ? QString() : arquivo;
    };
    c.executarDialogo = [](QDialog&) { return false; };
    nfeemissao::RegistrarImportacoesFormNFe(nfeimportacao::ImportacoesNFe(c));

    platform::ScriptedMessageBox caixas;
    nfeemissao::TFrmEmitirNFE f(nota());
    f.show();
    QPushButton* pedido = f.Botao(QStringLiteral("Importar Pedido"));
    QPushButton* xml = f.Botao(QStringLiteral("Importar XML ou TXT"));
    EXPECT_TRUE(pedido->isEnabled());
    EXPECT_TRUE(xml->isEnabled());

    // the pick given up: nothing
    pedido->click();
    EXPECT_EQ(f.Nota().Numero(), 0);

    // the dialog cancelled, then a file chosen
    xml->click();
    EXPECT_EQ(f.Nota().Numero(), 0);
    xml->click();
    EXPECT_EQ(f.Nota().Numero(), 3002);
    EXPECT_EQ(xml->text(), QStringLiteral("Importar XML ou TXT"));
    EXPECT_EQ(f.Nota().Texto(QStringLiteral("status")), QStringLiteral("Gerada"));
    EXPECT_TRUE(xml->isEnabled());

    // typing a note: the buttons are off and the monitor's file waits
    f.Novo();
    ASSERT_TRUE(f.Nota().Editando());
    EXPECT_FALSE(pedido->isEnabled());
    EXPECT_FALSE(xml->isEnabled());
    caixas.clear();
    EXPECT_FALSE(f.ImportarXmlTxt(arquivo));
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Termine a nota em digitação")));
}

TEST_F(ImportacaoJanela, ArquivoDoMonitorPeloFormularioDaGerencia)
{
    TNFe nfe;
    DocumentoImp(nfe, 3006);
    const QString arquivo = ArquivoImp(QStringLiteral("monitor.xml"), XmlImp(nfe));
    nfeimportacao::ContextoImportacoesNFe c;
    c.cnpjEmitente = [] { return kEmitenteImp; };
    nfeemissao::RegistrarImportacoesFormNFe(nfeimportacao::ImportacoesNFe(c));
    platform::ScriptedMessageBox caixas;
    nfeemissao::FormularioEmissaoNFe formulario([this] { return nota(); }, [](QWidget* w) { w->show(); }, nullptr);
    nfedesk::FormularioNFe& gerencia = formulario;
    EXPECT_TRUE(gerencia.ImportarXmlTxt(arquivo));
    ASSERT_NE(formulario.Aberto(), nullptr);
    EXPECT_EQ(formulario.Aberto()->Nota().Numero(), 3006);
    EXPECT_EQ(formulario.Aberto()->Nota().Texto(QStringLiteral("status")), QStringLiteral("Gerada"));
    EXPECT_EQ(caixas.count(), 0);
    formulario.Aberto()->close();
}

}  // namespace
