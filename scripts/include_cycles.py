#!/usr/bin/env python3
"""Circles in the include graph of a source tree: python3 scripts/include_cycles.py src

A header and its .cpp count as one part; a part needs another when one of its files includes
the other's header. Prints each group of parts that need each other round a circle, and exits
with 1 when there is one."""
import os,re,sys
root=sys.argv[1]
mods={}
for d,_,fs in os.walk(root):
    for f in fs:
        if not re.search(r'\.(h|cpp|h\.in)$',f): continue
        p=os.path.join(d,f); rel=os.path.relpath(p,root)
        m=re.sub(r'\.(h|cpp|h\.in)$','',rel)
        for line in open(p):
            g=re.match(r'\s*#\s*include\s+"([^"]+)"',line)
            if g:
                t=re.sub(r'\.(h|cpp)$','',g.group(1))
                if t!=m: mods.setdefault(m,set()).add(t)
        mods.setdefault(m,set())
# Tarjan SCC
idx={};low={};st=[];on=set();out=[];c=[0]
def sc(v):
    idx[v]=low[v]=c[0];c[0]+=1;st.append(v);on.add(v)
    for w in mods.get(v,()):
        if w not in mods: continue
        if w not in idx: sc(w);low[v]=min(low[v],low[w])
        elif w in on: low[v]=min(low[v],idx[w])
    if low[v]==idx[v]:
        comp=[]
        while True:
            w=st.pop();on.discard(w);comp.append(w)
            if w==v:break
        if len(comp)>1: out.append(sorted(comp))
sys.setrecursionlimit(10000)
for v in list(mods):
    if v not in idx: sc(v)
for comp in out: print("circle:", " ".join(comp))
print(len(mods), "parts,", len(out), "circles")
sys.exit(1 if out else 0)
