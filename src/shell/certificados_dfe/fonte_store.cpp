/*
 * Turns the framework's certificate list into the shell's plain structs, with a fresh reading of
 * the store on each call of the returned function.
 */
#include "shell/certificados_dfe/fonte_store.h"

#include "fiscal/framework/ssl/dfessl.h"

FonteCertificados FonteDoStore(TDFeSSL& ssl)
{
    // The lambda holds a reference, so ssl must outlive the returned function and its copies.
    return [&ssl] {
        ssl.LerCertificadosStore();
        std::vector<CertificadoDisponivel> r;
        const TListaCertificados& lista = ssl.ListaCertificados();
        for (int i = 0; i < lista.Count(); ++i) {
            const TDadosCertificado* d = lista.Objects(i);
            CertificadoDisponivel c;
            c.numeroSerie = d->NumeroSerie;
            c.razaoSocial = d->RazaoSocial;
            c.cnpj = d->CNPJ;
            c.validade = d->DataVenc.toQDate();
            c.certificadora = d->Certificadora;
            r.push_back(c);
        }
        return r;
    };
}
